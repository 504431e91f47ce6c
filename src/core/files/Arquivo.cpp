/*
 * Base for the fixed-width record files. It reads a whole file into lines, refusing non-regular
 * files and any file above TamanhoMaximo, and splits the content on LF with the CR before it
 * dropped. Fields are cut from those lines by 1-based position and converted from Windows-1252 to
 * UTF-8. The structure check requires a header "00" first, then "10" and "40", with a "90" trailer
 * last. Each inconsistency is recorded under TipoArquivo, and CodigoErro is set from it. Writing
 * builds fixed-width fields and emits Windows-1252 lines ended by CRLF. Progress and cancellation
 * work only when progresso_ is set; without it they do nothing.
 */
#include "files/Arquivo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <istream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "base/ArquivoSaida.h"
#include "base/Texto.h"
#include "domain/Estabelecimento.h"
#include "domain/Inconsistencia.h"
#include "files/EAbortoArquivo.h"
#include "persistence/ENegocio.h"
#include "persistence/IbxUtils.h"
#include "ui/Progresso.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

// Windows-1252 bytes of a value's decimal digits in the width, zero-filled.
std::string ZerosAEsquerda(uint64_t valor, int largura) {
  // The width is checked against the decimal digit count before filling. For example, 42 in width
  // 5 gives "00042", while 12345 in width 4, or any negative width, throws.
  std::string digitos = std::to_string(valor);
  if (largura < 0 || digitos.size() > static_cast<size_t>(largura))
    throw std::out_of_range("Valor " + digitos + " não cabe em " + std::to_string(largura) + " posições");
  return texto::CompletarZeros(static_cast<int64_t>(valor), largura);
}

}  // namespace

// ===================================================== inconsistency data

// ================================================================== object

TArquivo::TArquivo(TIbxUtils& sessao) : TNegocio(sessao), inconsistencia_(std::make_unique<TInconsistencia>(sessao)) {
  // Starts each object with no error code and no message prefix.
  Inicializar();
}

TArquivo::~TArquivo() = default;

void TArquivo::Inicializar() {
  CodigoErro.clear();
  PrefixoMensagem.clear();
}

// ==================================================================== file

bool TArquivo::AbrirLeitura() {
  recusaLeitura_.clear();
  // These early refusals leave recusaLeitura_ empty, so ConteudoFalhaLeitura reports only the
  // path.
  if (NomeArquivo.empty() || aberto_) return false;
  std::error_code ec;
  const auto pasta = NomeArquivo.parent_path();
  if (!pasta.empty() && !std::filesystem::is_directory(pasta, ec)) return false;
  if (std::filesystem::is_directory(NomeArquivo, ec)) return false;
  // O_NONBLOCK keeps a FIFO from blocking the open while it waits for a writer; fstat then refuses
  // it as not regular.
  const int fd = ::open(NomeArquivo.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  // Closes the descriptor on every return, including the catch path.
  struct TFechar {
    int fd;
    ~TFechar() { ::close(fd); }
  } fechar{fd};
  // The size of what was opened, before a byte is read: a device, a pipe or a
  // file beyond the limit is refused whole.
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  if (!S_ISREG(info.st_mode)) {
    recusaLeitura_ = "Não é um arquivo comum";
    return false;
  }
  // Refusing for size also drops any lines already split, so a refused file never leaves content
  // behind.
  const auto acimaDoLimite = [&] {
    recusaLeitura_ = "Arquivo acima do limite de " + texto::TamanhoBytes(TamanhoMaximo);
    linhas_.clear();
    return false;
  };
  if (static_cast<uint64_t>(info.st_size) > TamanhoMaximo) return acimaDoLimite();
  try {
    modoAcesso_ = 'L';
    linhas_.clear();
    // Read up to one byte past the limit: a file that grew since is refused too.
    std::string conteudo;
    // Reserves from the size fstat reported; the loop still caps what it accepts.
    conteudo.reserve(static_cast<size_t>(info.st_size));
    char bloco[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd, bloco, sizeof bloco);
      // A read interrupted by a signal is retried; any other error fails without a refusal
      // message.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) break;
      // Checked before appending. With limit L, exactly L bytes are accepted and L+1 are refused.
      if (conteudo.size() + static_cast<size_t>(n) > TamanhoMaximo) return acimaDoLimite();
      conteudo.append(bloco, static_cast<size_t>(n));
    }
    linhas_ = DividirLinhas(conteudo);
    aberto_ = true;
    return true;
  } catch (const std::exception&) {
    // Includes running out of memory on a file too large to hold.
    aberto_ = false;
    linhas_.clear();
    return false;
  }
}

std::string TArquivo::ConteudoFalhaLeitura() const {
  // Without a refusal message the content is the full path; with one, it is the message plus the
  // bare file name.
  if (recusaLeitura_.empty()) return NomeArquivo.string();
  return recusaLeitura_ + ": " + NomeArquivo.filename().string();
}

// Only clears the flag; the lines stay loaded.
void TArquivo::Fechar() { aberto_ = false; }

bool TArquivo::ExcluirArquivo() {
  std::error_code ec;
  // An empty name counts as success. Success is judged by the file being absent afterwards, so a
  // file already missing also counts as deleted.
  if (NomeArquivo.empty()) return true;
  std::filesystem::remove(NomeArquivo, ec);
  return !std::filesystem::exists(NomeArquivo, ec);
}

bool TArquivo::GravarLinhas() const {
  if (NomeArquivo.empty()) return false;
  try {
    TArquivoSaida saida(NomeArquivo, true);
    // Lines are written as stored, each followed by CRLF, in blocks of at least 1 MiB. Confirmar
    // runs only after the last block, and any EArquivoSaida gives false.
    std::string bloco;
    for (const auto& linha : linhas_) {
      bloco.append(linha).append("\r\n");
      if (bloco.size() >= (1 << 20)) {
        saida.Escrever(bloco);
        bloco.clear();
      }
    }
    saida.Escrever(bloco);
    saida.Confirmar();
    return true;
  } catch (const EArquivoSaida&) {
    return false;
  }
}

// =================================================================== lines

std::vector<std::string> TArquivo::DividirLinhas(std::string_view conteudo) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  // For example, "a\r\nb\n\nc" gives "a", "b", "", "c". A final LF adds no empty line, and a CR is
  // removed only when an LF follows it, so "x\r" at the end keeps its CR.
  while (inicio < conteudo.size()) {
    size_t fim = conteudo.find('\n', inicio);
    const bool terminada = fim != std::string_view::npos;
    if (!terminada) fim = conteudo.size();
    size_t tamanho = fim - inicio;
    if (terminada && tamanho > 0 && conteudo[fim - 1] == '\r') --tamanho;
    linhas.emplace_back(conteudo.substr(inicio, tamanho));
    inicio = terminada ? fim + 1 : fim;
  }
  return linhas;
}

void TArquivo::CarregarLinhas(std::string_view conteudo) { linhas_ = DividirLinhas(conteudo); }

void TArquivo::CarregarLinhas(std::istream& entrada) {
  std::ostringstream conteudo;
  conteudo << entrada.rdbuf();
  linhas_ = DividirLinhas(conteudo.view());
}

// ========================================================= inconsistencies

bool TArquivo::LimparInconsistencias() {
  // Deletes every inconsistency stored for this file kind.
  inconsistencia_->NumeroArquivo = TipoArquivo;
  return inconsistencia_->ExcluirPorTipoArquivo();
}

void TArquivo::RegistrarEstrutura(const TResponsavelCabecalho& c, int numero, int linha, const std::string& conteudo) {
  TDadosInconsistencia d;
  d.numeroMensagem = numero;
  d.linha = linha;
  d.conteudo = conteudo;
  const auto& l = Linhas();
  // The responsible is attached only when the first line starts with the header's record type;
  // nomeAparado chooses the right-trimmed name.
  if (!l.empty() && Trecho(l[0], 1, static_cast<int>(c.tipoRegistro.size())) == c.tipoRegistro)
    d.DefinirResponsavel(Campo(l[0], c.tipo, 1), Campo(l[0], c.inscricao, 14),
                         c.nomeAparado ? CampoTexto(l[0], c.nome, c.tamanhoNome) : Campo(l[0], c.nome, c.tamanhoNome));
  GravarInconsistencia(d);
}

bool TArquivo::PassarEstruturaRegistros(const TResponsavelCabecalho& cabecalho, const TArrRegRegistro& registros,
                                        bool (*conhecido)(int),
                                        bool (*seguinte)(const std::string&, const std::string&),
                                        const std::function<void(size_t, const std::string&)>& preencher) {
  const auto& l = Linhas();
  const size_t n = l.size();
  auto comeca = [&](size_t i, std::string_view tipo) { return Trecho(l[i], 1, 2) == tipo; };
  if (n < 4 || !comeca(0, "00") || !comeca(1, "10") || !comeca(2, "40") || !comeca(n - 1, "90")) {
    RegistrarEstrutura(cabecalho, 385, 0, {});
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (Cancelado()) return false;
    // A type that is not two digits becomes -1 and is refused like an unknown one, with message
    // 113, the 1-based line and the line's first two characters.
    if (!conhecido(TipoRegistro(l[i], -1))) {
      RegistrarEstrutura(cabecalho, 113, static_cast<int>(i) + 1, Campo(l[i], 1, 2));
      return false;
    }
    // The second pass reads registros[i][RegTipoRegistro], so preencher must fill the record type
    // of every line.
    preencher(i, l[i]);
    AvancarProgresso();
  }
  int cabecalhos = 0, trailers = 0;
  for (size_t i = 0; i < n; ++i) {
    if (Cancelado()) return false;
    AvancarProgresso();
    const std::string& tipo = registros[i][RegTipoRegistro];
    if (tipo == "00") ++cabecalhos;
    if (tipo == "90") ++trailers;
    // Message 135 is recorded for a "90" that is not last, or for a second "00" or "90", on that
    // record's 1-based line.
    if ((tipo == "90" && i != n - 1) || cabecalhos > 1 || trailers > 1) {
      RegistrarEstrutura(cabecalho, 135, static_cast<int>(i) + 1, {});
      return false;
    }
    // A pair out of order is reported on the later line, i+2 in 1-based terms.
    if (i + 1 < n && !seguinte(tipo, registros[i + 1][RegTipoRegistro])) {
      RegistrarEstrutura(cabecalho, 135, static_cast<int>(i) + 2, {});
      return false;
    }
  }
  return true;
}

void TArquivo::GravarInconsistencia(const TDadosInconsistencia& d) {
  // CodigoErro always becomes the 4-digit message number; 113 gives "0113". A number unknown to
  // the catalogue replaces it with "0396" and aborts the file.
  const int resultado = inconsistencia_->Gravar(d, TipoArquivo, Comando);

  CodigoErro = texto::CompletarZeros(d.numeroMensagem, 4);
  if (resultado == TInconsistencia::MensagemDesconhecida) {
    CodigoErro = "0396";
    throw EAbortoArquivo();
  }
}

// =================================================== whole-file operations

bool TArquivo::Importar() { throw ENegocio("Operação Importar não disponível para este arquivo"); }

bool TArquivo::Processar() { throw ENegocio("Operação Processar não disponível para este arquivo"); }

// ================================================================ progress

void TArquivo::MarcarEtapa(int n) {
  // Without progresso_, these calls do nothing, Cancelado is false and EncerrarCancelamento is
  // true.
  if (progresso_) progresso_->MarcarEtapa(n);
}

void TArquivo::DefinirTotalProgresso(int64_t total) {
  if (progresso_) progresso_->DefinirTotalProgresso(total);
}

void TArquivo::AvancarProgresso(bool estender) {
  if (progresso_) progresso_->AvancarProgresso(estender);
}

bool TArquivo::Cancelado() const { return progresso_ && progresso_->CancelamentoSolicitado(); }

bool TArquivo::PercorrerLinhas(const std::function<bool(size_t, const std::string&)>& passo) {
  const auto& l = Linhas();
  for (size_t i = 0; i < l.size(); ++i) {
    // Stops with false on cancellation or when the step answers false; progress advances only
    // after an accepted line.
    if (Cancelado() || !passo(i, l[i])) return false;
    AvancarProgresso();
  }
  return true;
}

bool TArquivo::EncerrarCancelamento() { return !progresso_ || progresso_->EncerrarCancelamento(); }

void TArquivo::DesfazerCarga() {
  // At most two rollback attempts while a transaction is open. Exceptions are swallowed so this
  // can run during cleanup after a failure.
  for (int tentativa = 0; tentativa < 2 && Sessao().EmTransacao(); ++tentativa) {
    try {
      Sessao().DesfazerTransacao();
    } catch (const std::exception&) {
    }
  }
}

// ======================================================== field extraction

std::string_view TArquivo::Trecho(std::string_view linha, int inicio, int tamanho) {
  // Positions are 1-based. Trecho("0012345", 3, 4) gives "1234". A start past the end gives empty,
  // and substr shortens the piece on a short line.
  if (inicio < 1 || tamanho <= 0) return {};
  const size_t de = static_cast<size_t>(inicio) - 1;
  if (de >= linha.size()) return {};
  return linha.substr(de, static_cast<size_t>(tamanho));
}

std::string TArquivo::Campo(std::string_view linha, int inicio, int tamanho) {
  return texto::Win1252ParaUtf8(Trecho(linha, inicio, tamanho));
}

std::string TArquivo::CampoTexto(std::string_view linha, int inicio, int tamanho) {
  return texto::ApararDireita(Campo(linha, inicio, tamanho));
}

std::string TArquivo::CampoMaiusculo(std::string_view linha, int inicio, int tamanho) {
  return texto::MaiusculasAcentos(Campo(linha, inicio, tamanho));
}

int TArquivo::TipoRegistro(std::string_view linha, int padrao) {
  const std::string_view tipo = Trecho(linha, 1, 2);
  // "42" gives 42, while "4 " or a one-character line gives padrao.
  if (tipo.size() != 2 || !U::SoDigitos(std::string(tipo))) return padrao;
  return (tipo[0] - '0') * 10 + (tipo[1] - '0');
}

int32_t TArquivo::CampoInteiro(std::string_view linha, int inicio, int tamanho) {
  return U::TextoParaInteiro(Campo(linha, inicio, tamanho));
}

int64_t TArquivo::CampoNumero(std::string_view linha, int inicio, int tamanho) {
  return U::TextoParaInt64(Campo(linha, inicio, tamanho));
}

double TArquivo::CampoValor(std::string_view linha, int inicio, int tamanho) {
  // Only 15-wide fields go through LerValor15Campo. Other widths read all their digits as cents:
  // "0000000012345" gives 123.45. Empty, non-digit or longer than 18 gives 0.0, which keeps stoll
  // in range.
  if (tamanho == 15) return U::LerValor15Campo(Campo(linha, inicio, tamanho));
  // Other widths (the 13-digit amounts of the guide files): the ten-and-five
  // split of LerValor15Campo would misplace the decimals.
  const std::string campo = Campo(linha, inicio, tamanho);
  if (campo.empty() || campo.size() > 18 || !U::SoDigitos(campo)) return 0.0;
  return static_cast<double>(std::stoll(campo)) / 100.0;
}

double TArquivo::CampoDecimal(std::string_view linha, int inicio, int tamanho) {
  return U::TextoParaNumero(Campo(linha, inicio, tamanho));
}

TDataHora TArquivo::CampoData(std::string_view linha, int inicio, int tamanho) {
  return U::TextoParaData(Campo(linha, inicio, tamanho), OrdemData::DiaMesAno);
}

// =========================================================== format checks

bool TArquivo::VerificarDigitos(const std::string& campo) {
  // Relies on LerNumeroCampo leaving its error in UltimoErroConversao; no error code means the
  // field is valid.
  U::LerNumeroCampo(campo);
  return U::UltimoErroConversao().codigo.empty();
}

void TArquivo::VerificarInscricao(const std::string& tipo, const std::string& inscricao, TEstabelecimento& e,
                                  const std::string& rotuloTipo, const std::string& rotuloInscricao,
                                  const std::function<void(int, const std::string&)>& registrar) {
  // The type and registration checks are independent, so one line can record two inconsistencies.
  // Non-digits record 11 with the label and value; otherwise the code left by the validation in
  // e.CodigoErro is recorded.
  if (!VerificarDigitos(tipo)) {
    registrar(11, rotuloTipo + tipo);
  } else {
    e.TipoInscricao = U::TextoParaInteiro(tipo);
    if (!e.ValidarTipoInscricao()) registrar(U::TextoParaInteiro(e.CodigoErro), tipo);
  }
  if (!VerificarDigitos(inscricao)) {
    registrar(11, rotuloInscricao + inscricao);
  } else {
    // The type is set again so the registration is validated with this line's type, also when the
    // type branch above did not run.
    e.TipoInscricao = U::TextoParaInteiro(tipo);
    e.Inscricao = inscricao;
    if (!e.ValidarInscricao()) registrar(U::TextoParaInteiro(e.CodigoErro), inscricao);
  }
}

bool TArquivo::VerificarData(const std::string& campo) {
  U::LerDataCampo(campo, OrdemData::DiaMesAno);
  return U::UltimoErroConversao().codigo.empty();
}

bool TArquivo::VerificarBrancos(const std::string& campo) {
  // These checks clear the conversion error first, so UltimoErroFormato cannot report an earlier
  // field's error afterwards.
  U::LimparErroConversao();
  return U::EstaVazio(campo);
}

bool TArquivo::VerificarZeros(const std::string& campo, int n) {
  U::LimparErroConversao();
  return U::TodosZeros(campo, n);
}

bool TArquivo::VerificarNoves(const std::string& campo, int n) {
  U::LimparErroConversao();
  return U::TodosNoves(campo, n);
}

const TErroConversao& TArquivo::UltimoErroFormato() { return U::UltimoErroConversao(); }

// ================================================================= writing

namespace {

// The text cut or filled to the width, counted in Windows-1252 bytes, and
// answered as text: every character left has a one-byte form. A control
// character (a line break stored in a name) becomes a blank: it would split
// or shift the record the field is written in.
std::string Largura(const std::string& textoUtf8, int largura, bool alinharDireita) {
  // The width counts Windows-1252 bytes, so an accented letter counts once. "ÁGUA" in width 6 gets
  // two blanks; left-aligned they follow the text, right-aligned they precede it.
  if (largura <= 0) return {};
  std::string bytes = texto::Utf8ParaWin1252(textoUtf8);
  for (char& c : bytes)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  const size_t n = static_cast<size_t>(largura);
  if (bytes.size() >= n) return texto::Win1252ParaUtf8(std::string_view(bytes).substr(0, n));
  const std::string brancos(n - bytes.size(), ' ');
  return alinharDireita ? brancos + texto::Win1252ParaUtf8(bytes) : texto::Win1252ParaUtf8(bytes) + brancos;
}

}  // namespace

std::string TArquivo::EscreverTexto(const std::string& textoUtf8, int largura, bool alinharDireita) {
  // Uppercases, with accents, before fitting the width; EscreverLiteral keeps the case as given.
  return Largura(texto::MaiusculasAcentos(textoUtf8), largura, alinharDireita);
}

std::string TArquivo::EscreverLiteral(const std::string& textoUtf8, int largura) {
  return Largura(textoUtf8, largura, false);
}

std::string TArquivo::EscreverNumero(int64_t valor, int largura) {
  // Negative values throw, and a value with too many digits for the width throws out_of_range in
  // ZerosAEsquerda.
  if (valor < 0) throw std::invalid_argument("Valor negativo em campo numérico: " + std::to_string(valor));
  return ZerosAEsquerda(static_cast<uint64_t>(valor), largura);
}

std::string TArquivo::EscreverValor(double valor, int largura) {
  if (!std::isfinite(valor)) throw std::invalid_argument("Valor inválido em campo de valor");
  // Rounded to whole cents: 12.34 gives 1234, written in width 13 as "0000000001234". The 1e18
  // bound keeps the cast inside the uint64_t range.
  const double centavos = std::round(valor * 100.0);
  if (centavos < 0) throw std::invalid_argument("Valor negativo em campo de valor");
  if (centavos >= 1e18) throw std::out_of_range("Valor não cabe no campo");
  return ZerosAEsquerda(static_cast<uint64_t>(centavos), largura);
}

std::string TArquivo::EscreverData(TDataHora data) {
  // A null, non-positive or NaN date is written as zeros of the format's width.
  if (!(data > 0)) return std::string(8, '0');
  return datas::Formatar("ddmmyyyy", data);
}

std::string TArquivo::EscreverDataHora(TDataHora data) {
  if (!(data > 0)) return std::string(14, '0');
  return datas::Formatar("ddmmyyyyhhnnss", data);
}

std::string TArquivo::EscreverPreenchimento(char caractere, int largura) {
  return largura > 0 ? std::string(static_cast<size_t>(largura), caractere) : std::string();
}

// The width is counted in Windows-1252 bytes, which is the unit the fields are cut and filled in.
size_t TArquivo::LarguraLinha(std::string_view linhaTexto) { return texto::Utf8ParaWin1252(linhaTexto).size(); }

std::string TArquivo::ConteudoArquivo(const std::vector<std::string>& linhasTexto) {
  std::ostringstream conteudo;
  EscreverArquivo(conteudo, linhasTexto);
  return std::move(conteudo).str();
}

void TArquivo::EscreverArquivo(std::ostream& saida, const std::vector<std::string>& linhasTexto) {
  // Each line, including the last, is converted to Windows-1252 and ended with CRLF.
  for (const auto& l : linhasTexto) saida << texto::Utf8ParaWin1252(l) << "\r\n";
}

}  // namespace tuvo
