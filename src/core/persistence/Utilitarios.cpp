/*
 * Gathers the services the business objects share: messages read from the system catalogue and
 * shown through the messenger, SQL literal writers, document and name checks, guide bar codes with
 * their module-11 digits, and readers of fixed-width file fields. Anything that queries goes
 * through the bound session (Sessao), and anything that shows a message needs a messenger
 * (Mensageiro). The field readers clear and then set a per-thread conversion error, so a caller
 * reads UltimoErroConversao right after the call it wants to check. ProximoMomentoGuia keeps a
 * process-wide last second behind a mutex, so guide times never repeat.
 */
#include "persistence/Utilitarios.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <unordered_set>

#include "base/Texto.h"
#include "persistence/ENegocio.h"
#include "persistence/IbxUtils.h"
#include "persistence/Negocio.h"
#include "persistence/Parametros.h"
#include "persistence/RegistroErro.h"

namespace tuvo {

namespace fs = std::filesystem;

namespace {

// ASCII digits only, with no dependence on the C locale.
bool EhDigito(char c) { return c >= '0' && c <= '9'; }

// Last conversion error of the calling thread: an import reads and checks its
// fields on its own worker thread.
TErroConversao& ErroConversao() {
  // thread_local gives each worker its own error, so one import's failure is never seen by a
  // reader on another thread.
  thread_local TErroConversao erro;
  return erro;
}

void DefinirErroConversao(const char* codigo, const std::string& conteudo) {
  ErroConversao().codigo = codigo;
  ErroConversao().conteudo = conteudo;
}

}  // namespace

// =================================================================== binding

TIbxUtils& TUtilitarios::Sessao() const { return *sessao_; }

ui::IMensageiro& TUtilitarios::Mensageiro() const {
  // The message is composed before this is reached (in ExibirMensagem the catalogue query runs
  // first), so a missing messenger fails after that work.
  if (mensageiro_) return *mensageiro_;
  throw std::logic_error("Nenhum mensageiro definido para exibir mensagens");
}

// ================================================================== messages

std::string TUtilitarios::SubstituirParametros(std::string mensagem, const std::vector<std::string>& parametros) {
  // Each search starts from the beginning: a parameter holding "&" can be hit by
  // the next one, as the catalogue's users expect.
  for (const auto& p : parametros) {
    // Markers are taken left to right: "& de &" with {"A", "B"} gives "A de B". With {"x&", "B"}
    // the second parameter hits the '&' the first one brought in, giving "xB de &". Extra
    // parameters are ignored, and missing ones leave '&' in the text.
    size_t pos = mensagem.find('&');
    if (pos == std::string::npos) break;
    mensagem.replace(pos, 1, p);
  }
  return mensagem;
}

namespace {

// The contexts with a code of their own, and that code.
constexpr std::pair<ContextoMensagem, const char*> kCodigosContexto[] = {
    {ContextoMensagem::Envelope, "ENVELOPE"},
    {ContextoMensagem::AssinaturaRecibo, "ASSINATURA_RECIBO"},
    {ContextoMensagem::TotalSimulacao, "TOTAL_SIMULACAO"},
    {ContextoMensagem::DetalheRecolhimento, "DETALHE_RECOLHIMENTO"},
    {ContextoMensagem::OcorrenciaChave, "OCORRENCIA_CHAVE"},
};

}  // namespace

std::string TUtilitarios::CodigoContexto(ContextoMensagem contexto) {
  // Contexts outside the table, such as RegraNegocio, give an empty code and so read the plain
  // catalogue text.
  for (const auto& [c, codigo] : kCodigosContexto)
    if (c == contexto) return codigo;
  return {};
}

std::optional<ContextoMensagem> TUtilitarios::ContextoDoCodigo(const std::string& codigo) {
  // Exact, case-sensitive match against the table's codes.
  for (const auto& [c, texto] : kCodigosContexto)
    if (codigo == texto) return c;
  return std::nullopt;
}

std::string TUtilitarios::CodigoCompleto(const std::string& codigo) {
  // Finds where the trailing run of digits starts: "AB12" gives inicio 2 with two digits.
  size_t inicio = codigo.size();
  while (inicio > 0 && EhDigito(codigo[inicio - 1])) --inicio;
  const size_t digitos = codigo.size() - inicio;
  // A longer prefix is no prefix of the catalogue; four digits or more need nothing.
  if (digitos == 0 || digitos >= 4 || (inicio != 0 && inicio != 2)) return codigo;
  // "AB12" becomes "AB0012" and "7" becomes "0007"; "ABC12", "AB1234" and "AB" come back
  // unchanged.
  return codigo.substr(0, inicio) + std::string(4 - digitos, '0') + codigo.substr(inicio);
}

std::pair<std::string, ui::TipoMensagem> TUtilitarios::MontarMensagem(const std::string& codigo, ui::TipoMensagem tipo,
                                                                      const std::string& texto,
                                                                      const std::vector<std::string>& parametros) {
  return MontarMensagem(codigo, ContextoMensagem::RegraNegocio, tipo, texto, parametros);
}

std::pair<std::string, ui::TipoMensagem> TUtilitarios::MontarMensagem(const std::string& codigoDado,
                                                                      ContextoMensagem contexto, ui::TipoMensagem tipo,
                                                                      const std::string& texto,
                                                                      const std::vector<std::string>& parametros) {
  // A blank or whitespace-only code raises ENegocio before anything is looked up.
  if (texto::Aparar(codigoDado).empty()) throw ENegocio(erros_negocio::CodigoMensagemInvalido);
  // Every caller joins a prefix and a rule's code as it is: the padding of the
  // short ones happens here, once.
  const std::string codigo = CodigoCompleto(codigoDado);
  std::string mensagem;
  // A text given by the caller wins: no catalogue lookup happens, and the type stays as asked.
  if (!texto::Aparar(texto).empty()) {
    mensagem = texto;
  } else {
    // The last four characters name the message: "AB0012" gives "0012", which the statement reads
    // as the number 12.
    const std::string numero = codigo.size() > 4 ? codigo.substr(codigo.size() - 4) : codigo;
    // Only digits reach the statement: any other code cannot name a message.
    if (!SoDigitos(numero)) {
      mensagem = "Mensagem não encontrada - " + codigo;
      tipo = ui::TipoMensagem::Erro;
    } else {
      try {
        // A context's own text when it has one; the number must still be in the
        // catalogue, so a code unknown there stays unknown in every context.
        const std::string codigoContexto = CodigoContexto(contexto);
        // The number is spliced in as digits, and the context code goes through SQLTexto, which
        // doubles any quote.
        const std::string sql =
            codigoContexto.empty()
                ? std::string("SELECT NU_MENSAGEM, DE_MENSAGEM ") + "FROM  ZQMTBT13_MENSAGEM_SISTEMA " +
                      "WHERE NU_MENSAGEM = " + numero
                : "SELECT MSG.NU_MENSAGEM, COALESCE(CTX.DE_MENSAGEM, MSG.DE_MENSAGEM) AS DE_MENSAGEM "
                  "FROM ZQMTBT13_MENSAGEM_SISTEMA MSG "
                  "LEFT JOIN ZQMTBT13_MENSAGEM_CONTEXTO CTX ON CTX.NU_MENSAGEM = MSG.NU_MENSAGEM "
                  "AND CTX.CO_CONTEXTO = " +
                      SQLTexto(codigoContexto) + " WHERE MSG.NU_MENSAGEM = " + numero;
        auto r = Sessao().AbrirConsulta(sql);
        // An unknown number turns the message into an error, whatever type was asked for.
        if (r->Vazio()) {
          mensagem = "Mensagem não encontrada - " + codigo;
          tipo = ui::TipoMensagem::Erro;
        } else {
          mensagem = r->Campo("DE_MENSAGEM").AsString();
          // A six-character code, a two-character prefix plus four digits, is shown in front of
          // the text: "AB0012 - ...".
          if (codigo.size() == 6) mensagem = codigo + " - " + mensagem;
        }
      } catch (const std::exception&) {
        // Any failure while building or running the query gives a generic error text instead of
        // raising.
        mensagem = "Não foi possível acessar a base de dados";
        tipo = ui::TipoMensagem::Erro;
      }
    }
  }
  // Parameters are applied to whichever text was chosen, including the not-found and failure
  // texts.
  return {SubstituirParametros(std::move(mensagem), parametros), tipo};
}

int TUtilitarios::ExibirMensagem(const std::string& codigo, ui::TipoMensagem tipo, int contextoAjuda,
                                 const std::string& texto, int botaoPadrao, const std::vector<std::string>& parametros,
                                 unsigned botoes) {
  return ExibirMensagem(codigo, ContextoMensagem::RegraNegocio, tipo, contextoAjuda, texto, botaoPadrao, parametros,
                        botoes);
}

int TUtilitarios::ExibirMensagem(const std::string& codigo, ContextoMensagem contexto, ui::TipoMensagem tipo,
                                 int contextoAjuda, const std::string& texto, int botaoPadrao,
                                 const std::vector<std::string>& parametros, unsigned botoes) {
  // tipoFinal can differ from tipo when the message was not found or the database failed, and the
  // title below follows the final type.
  auto [mensagem, tipoFinal] = MontarMensagem(codigo, contexto, tipo, texto, parametros);
  ui::TPedidoMensagem pedido;
  pedido.tipo = tipoFinal;
  pedido.titulo = ui::TituloTipo(tipoFinal);
  pedido.texto = std::move(mensagem);
  pedido.botoes = botoes;
  pedido.botaoPadrao = botaoPadrao;
  pedido.contextoAjuda = contextoAjuda;
  return Mensageiro().Exibir(pedido);
}

int TUtilitarios::ExibirMensagemSimples(const std::string& codigo, ui::TipoMensagem tipo, int contextoAjuda,
                                        const std::string& texto, int botaoPadrao, unsigned botoes) {
  return ExibirMensagem(codigo, tipo, contextoAjuda, texto, botaoPadrao, {}, botoes);
}

int TUtilitarios::ExibirMensagemSimples(const std::string& codigo, ContextoMensagem contexto, ui::TipoMensagem tipo,
                                        int contextoAjuda, const std::string& texto, int botaoPadrao, unsigned botoes) {
  return ExibirMensagem(codigo, contexto, tipo, contextoAjuda, texto, botaoPadrao, {}, botoes);
}

void TUtilitarios::ExibirConcorrencia(const std::string& prefixo, std::exception_ptr erro) {
  // The error is logged before the message box is shown, so the entry exists even if showing the
  // message raises.
  RegistrarConcorrencia(erro);
  ExibirMensagemSimples(prefixo + CodigoErroConcorrencia, ui::TipoMensagem::Erro);
}

bool TUtilitarios::FalhaPorConcorrencia() const { return Sessao().UltimoErroConcorrencia(); }

void TUtilitarios::RegistrarConcorrencia(std::exception_ptr erro) {
  TIbxUtils& sessao = Sessao();
  // With no error given, the session's last concurrency error is used; if there is none, the
  // default technical text below stays.
  if (!erro) erro = sessao.UltimaConcorrencia();
  std::string tecnica = "outra cópia do programa alterou os mesmos dados", tipo = "EBancoDados";
  if (erro) {
    try {
      std::rethrow_exception(erro);
    } catch (const std::exception& e) {
      tecnica = e.what();
    } catch (...) {
    }
  }
  std::string texto;
  try {
    // A blank code would make MontarMensagem raise; the bare code is then logged as the text.
    texto = MontarMensagem(CodigoErroConcorrencia, ui::TipoMensagem::Erro, {}, {}).first;
  } catch (const std::exception&) {
    texto = CodigoErroConcorrencia;
  }
  // The catalogue text has already been composed at this point, even though nothing will be
  // written.
  if (sessao.PastaLog.empty()) return;  // a session without a program folder
  try {
    TRegistroErro::Gravar(sessao.PastaLog, texto, tecnica, tipo, sessao.Janelas);
  } catch (...) {
  }
}

void TUtilitarios::MensagemConclusao(const std::string& prefixo, int situacao) {
  const char* numero = nullptr;
  // Only situations 0, 1 and 2 have a message; any other value shows nothing.
  switch (situacao) {
    case 0:
      numero = "0078";
      break;
    case 1:
      numero = "0001";
      break;
    case 2:
      numero = "0068";
      break;
    default:
      return;
  }
  ExibirMensagemSimples(prefixo + numero, ui::TipoMensagem::Informacao);
}

// ========================================================= SQL value writers

std::string TUtilitarios::SQLTexto(const std::string& texto) {
  // A blank or whitespace-only text becomes an unquoted Null. Any other text keeps its own blanks,
  // and each quote is doubled: O'Brien gives 'O''Brien'.
  if (texto::Aparar(texto).empty()) return "Null";
  std::string r = "'";
  for (char c : texto) {
    if (c == '\'') r += '\'';
    r += c;
  }
  r += '\'';
  return r;
}

std::vector<std::vector<std::optional<std::string>>> TUtilitarios::GruposParametros(
    const std::vector<std::string>& textos, size_t tamanhoColuna) {
  std::vector<std::vector<std::optional<std::string>>> grupos;
  std::unordered_set<std::string> vistos;
  // The counter starts full, so the first kept text opens a group; input with nothing kept gives
  // no groups at all.
  size_t noGrupo = GrupoParametros;
  for (const auto& t : textos) {
    std::string aparado = texto::Aparar(t);
    // Texts are compared after trimming and with case kept, so " a" and "a" count once, while "A"
    // and "a" count twice.
    if (aparado.empty() || !vistos.insert(aparado).second) continue;
    if (!parametros::CabeNaColuna(aparado, tamanhoColuna)) continue;
    if (noGrupo == GrupoParametros) {
      grupos.emplace_back(GrupoParametros);
      noGrupo = 0;
    }
    // Slots left over in the last group stay nullopt. With a group size of 3, "a", " a", "b", "c",
    // "d" give {a, b, c} and {d, null, null}.
    grupos.back()[noGrupo++] = std::move(aparado);
  }
  return grupos;
}

std::string TUtilitarios::MarcadoresParametros() {
  std::string r = "?";
  // One marker per slot of a group, so every group binds to a statement of the same shape.
  for (size_t i = 1; i < GrupoParametros; ++i) r += ", ?";
  return r;
}

std::string TUtilitarios::SQLIndicador(bool valor) { return valor ? "'S'" : "'N'"; }

// Zero is written as Null, so a zero can never be stored through this writer.
std::string TUtilitarios::SQLInteiro(int32_t valor) { return valor == 0 ? "Null" : std::to_string(valor); }

std::string TUtilitarios::SQLInteiro64(int64_t valor) { return valor == 0 ? "Null" : std::to_string(valor); }

std::string TUtilitarios::SQLNumero(double valor) {
  // Zero, NaN and infinities become Null. Otherwise the point is always '.', whatever the C
  // locale: 1234.5 gives "1234.5", and 1e20 gives "1e+20".
  if (valor == 0.0 || !std::isfinite(valor)) return "Null";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::general, 15);
  return std::string(buf, res.ptr);
}

std::string TUtilitarios::SQLValor(double valor) { return ValorComPonto(valor); }

std::string TUtilitarios::SQLData(TDataHora data, bool soData, bool milissegundos) {
  // Any date not after DataNula, including one before it, is written as NULL.
  if (!(data > DataNula)) return "NULL";
  const char* formato = soData ? "yyyy-mm-dd" : milissegundos ? "yyyy-mm-dd hh:nn:ss.zzz" : "yyyy-mm-dd hh:nn:ss";
  return "'" + datas::Formatar(formato, data) + "'";
}

std::string TUtilitarios::ListaInteiros(const std::vector<int64_t>& valores) {
  std::string r;
  // {1, 2, 3} gives "1,2,3"; an empty list gives an empty string.
  for (size_t i = 0; i < valores.size(); ++i) {
    if (i) r += ',';
    r += std::to_string(valores[i]);
  }
  return r;
}

// =============================================================== conversions

TDataHora TUtilitarios::DataHoraBanco(bool completo) {
  // The database server's clock is used, not the local machine's; without completo the time of day
  // is dropped.
  auto r = Sessao().AbrirConsulta("Select current_timestamp AS DATA from rdb$database");
  const TDataHora d = r->Campo("DATA").AsDateTime();
  return completo ? d : datas::SoData(d);
}

// ==================================================================== checks

bool TUtilitarios::SoLetras(const std::string& texto) {
  // Only ASCII letters and blanks pass, so an accented letter fails; an empty text passes.
  return std::all_of(texto.begin(), texto.end(),
                     [](char c) { return c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool TUtilitarios::TodosZeros(const std::string& texto, int n) {
  // The text must be exactly n characters long and all zeros: "000" with n 3 passes, "00" with n 3
  // fails.
  return static_cast<int>(texto.size()) == n && texto.find_first_not_of('0') == std::string::npos;
}

bool TUtilitarios::TodosNoves(const std::string& texto, int n) {
  return static_cast<int>(texto.size()) == n && texto.find_first_not_of('9') == std::string::npos;
}

bool TUtilitarios::MesmoCaractere(const std::string& texto) {
  const auto c = Caracteres(texto);
  // An empty text gives true, since all_of never calls the test and front() is never read.
  return std::all_of(c.begin(), c.end(), [&](const std::string& x) { return x == c.front(); });
}

bool TUtilitarios::SemEspacoDuplo(const std::string& texto) { return texto.find("  ") == std::string::npos; }

bool TUtilitarios::SemRepeticao(const std::string& texto) {
  const std::string t = texto::Aparar(texto);
  // A blank text passes; a single character fails, as does a text made of one repeated character
  // once case and accents are folded: "AAA" and "Aa" fail, "AB" passes.
  if (t.empty()) return true;
  const auto c = Caracteres(texto::MaiusculasAcentos(t));
  if (c.size() < 2) return false;
  return !std::all_of(c.begin(), c.end(), [&](const std::string& x) { return x == c.front(); });
}

bool TUtilitarios::NomeValido(const std::string& texto) {
  // A control character or blank at the very start rejects the name before it is trimmed.
  if (texto.empty() || static_cast<unsigned char>(texto[0]) <= ' ') return false;
  const std::string t = texto::Maiusculas(texto::Aparar(texto));
  const bool caracteresValidos =
      std::all_of(t.begin(), t.end(), [](char c) { return c == ' ' || EhDigito(c) || (c >= 'A' && c <= 'Z'); });
  // Double blanks are looked for between the words: the padding a fixed-width
  // field leaves after the name does not make it invalid.
  return caracteresValidos && SemEspacoDuplo(t) && SemRepeticao(texto);
}

bool TUtilitarios::NomeComposto(const std::string& texto) {
  const std::string t = texto::ApararDireita(texto);
  const size_t branco = t.find(' ');
  if (branco == std::string::npos) return false;
  // The first word must have at least two characters, counted as UTF-8 characters and not bytes.
  if (texto::ComprimentoUtf8(t.substr(0, branco)) < 2) return false;
  const auto c = Caracteres(t);
  // A blank as the second-to-last character means the last word has one character: "Jo Silva"
  // passes, while "Ana B" and "A Silva" fail.
  return !(c.size() >= 2 && c[c.size() - 2] == " ");
}

bool TUtilitarios::ContemApos(const std::string& parte, const std::string& texto) {
  const size_t pos = texto.find(parte);
  // Only the first occurrence is checked, so "ab" in "abab" gives false because it is found at
  // position 0.
  return pos != std::string::npos && pos > 0;
}

bool TUtilitarios::ValidarCNPJ(int64_t numero) {
  if (numero <= 0 || numero > 99999999999999LL) return false;
  const std::string d = texto::CompletarZeros(numero, 14);
  auto digito = [&](const int* pesos, int n) {
    int soma = 0;
    for (int i = 0; i < n; ++i) soma += (d[static_cast<size_t>(i)] - '0') * pesos[i];
    // A remainder of 0 or 1 gives digit 0; otherwise the digit is 11 minus the remainder. For
    // 11222333000181 the sums are 102 and 120, giving 8 and 1, which match the last two digits.
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
  };
  static const int pesos1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  static const int pesos2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  // The second digit runs over d1..d12 and the first check digit; d13 stands for
  // that digit because the number is already invalid when they differ.
  return digito(pesos1, 12) == d[12] - '0' && digito(pesos2, 13) == d[13] - '0';
}

bool TUtilitarios::ValidarCEI(int64_t numero) {
  if (numero <= 0 || numero > 999999999999LL) return false;
  const std::string d = texto::CompletarZeros(numero, 12);
  static const int pesos[] = {7, 4, 1, 8, 5, 2, 1, 6, 3, 7, 4};
  int s = 0;
  // The first eleven digits weighted; the twelfth is the check digit.
  for (int i = 0; i < 11; ++i) s += (d[static_cast<size_t>(i)] - '0') * pesos[i];
  int v;
  if (s < 10) {
    v = 10 - s;
  } else {
    const int t = (s / 10) % 10 + s % 10;  // sum of the last two digits of S
    // For S = 57, 5 + 7 = 12 and the digit is 10 - 2 = 8; for S = 55, 5 + 5 = 10 and 10 - 0 gives
    // 10, which becomes 0 below.
    v = 10 - t % 10;
  }
  if (v == 10) v = 0;
  return v == d[11] - '0';
}

bool TUtilitarios::EhDiaUtil(TDataHora data) {
  // No date means false, with no query run; otherwise a day counts only when the table lists it.
  if (!(data > DataNula)) return false;
  auto r = Sessao().AbrirConsulta("SELECT DT_UTIL FROM ZQMTBT15_DIA_UTIL WHERE DT_UTIL = " + SQLData(data, true));
  return !r->Vazio();
}

// ================================================================ formatting

// =============================================================== guide codes

int TUtilitarios::DigitoModulo11(const std::string& digitos) {
  int soma = 0;
  int peso = 2;
  // Weights run 2 to 9 from the rightmost digit and then start again; non-digits are skipped
  // without using up a weight. For "123": 3×2 + 2×3 + 1×4 = 16, the remainder is 5, and the digit
  // is 6.
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    if (!EhDigito(*it)) continue;
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int r = soma % 11;
  return r < 2 ? 0 : 11 - r;
}

TDataHora TUtilitarios::ProximoMomentoGuia() {
  static std::mutex trava;
  // The minimum value marks that no time has been handed out yet.
  static long long ultimo = std::numeric_limits<long long>::min();
  const TDataHora agora = datas::Agora();
  const THoraCivil h = datas::DecodificarHora(agora);
  // Whole seconds since day zero; milliseconds are dropped.
  long long segundos =
      static_cast<long long>(datas::SoData(agora)) * 86400LL + h.hora * 3600LL + h.minuto * 60LL + h.segundo;
  {
    std::lock_guard<std::mutex> guarda(trava);
    // Two calls in the same second, even from different threads, get consecutive seconds, so the
    // seconds field of their bar codes differ.
    if (ultimo != std::numeric_limits<long long>::min() && segundos <= ultimo) segundos = ultimo + 1;
    ultimo = segundos;
  }
  long long dia = segundos / 86400;
  long long resto = segundos % 86400;
  // Division truncates toward zero, so a negative count is moved down one day: -1 second gives day
  // -1 with 86399 seconds.
  if (resto < 0) {
    resto += 86400;
    --dia;
  }
  // Back to a day count with the time of day as its fraction.
  return static_cast<double>(dia) + static_cast<double>(resto) / 86400.0;
}

std::string TUtilitarios::CodigoBarrasGuia(int64_t inscricao, TDataHora vencimento, double valor) {
  return CodigoBarrasGuia(inscricao, vencimento, valor, ProximoMomentoGuia());
}

std::string TUtilitarios::CodigoBarrasGuia(int64_t inscricao, TDataHora vencimento, double valor, TDataHora momento) {
  if (inscricao < 0 || inscricao > 99999999999999LL)
    throw std::invalid_argument("Inscrição inválida para o código de barras: " + std::to_string(inscricao));
  if (!(vencimento > DataNula) || SituacaoData(vencimento) != SituacaoDataValor::Valida)
    throw std::invalid_argument("Data de vencimento inválida para o código de barras");
  // The value rounded to cents as it is written ("-1234.50"), its digits taken.
  const std::string escrito = ValorComPonto(valor);
  const bool negativo = !escrito.empty() && escrito[0] == '-';
  std::string centavos;
  for (char c : escrito)
    if (EhDigito(c)) centavos += c;
  // Leading zeros are dropped, and the min keeps an all-zero text from erasing with npos: 0
  // written "0.00" leaves "", padded to eleven zeros below. 1234.5 written "1234.50" gives
  // "123450", then "00000123450".
  centavos.erase(0, std::min(centavos.find_first_not_of('0'), centavos.size()));
  // More than eleven digits of cents cannot fit the field.
  if (!std::isfinite(valor) || negativo || centavos.size() > 11)
    throw std::invalid_argument("Valor inválido para o código de barras");
  centavos = CompletarZeros(centavos, 11);

  // Free field: day of the year of the next day, last digit of the year, second
  // of the day, digits 2 to 8 of the inscription and "2".
  const THoraCivil h = datas::DecodificarHora(momento);
  // At most 86399, which fits the five places it gets.
  const int segundoDoDia = h.hora * 3600 + h.minuto * 60 + h.segundo;
  // 3 + 1 + 5 + 7 + 1 = 17 characters, making the code 3 + 1 + 11 + 4 + 8 + 17 = 44 digits.
  const std::string livre = texto::CompletarZeros(datas::DiaDoAno(datas::SoData(momento) + 1), 3) +
                            std::to_string(datas::DecodificarData(momento).ano % 10) +
                            texto::CompletarZeros(segundoDoDia, 5) + texto::CompletarZeros(inscricao, 14).substr(1, 7) +
                            "2";
  const std::string vence = datas::Formatar("yyyymmdd", vencimento);
  // The check digit is computed over the 43 other digits and goes in as the fourth character.
  const int d = DigitoModulo11("858" + centavos + "0239" + vence + livre);
  return "858" + std::to_string(d) + centavos + "0239" + vence + livre;
}

std::string TUtilitarios::LinhaDigitavel(const std::string& codigo) {
  // Anything other than 44 digits gives an empty line.
  if (codigo.size() != 44 || !SoDigitos(codigo)) return {};
  std::string r;
  for (size_t b = 0; b < 4; ++b) {
    const std::string bloco = codigo.substr(b * 11, 11);
    // Four blocks of eleven, each followed by its own module-11 digit, give 48 digits.
    r += bloco + std::to_string(DigitoModulo11(bloco));
  }
  return r;
}

std::string TUtilitarios::DigitosLinha(const std::string& codigo) {
  if (codigo.size() != 44 || !SoDigitos(codigo)) return {};
  std::string r;
  for (size_t b = 0; b < 4; ++b) r += std::to_string(DigitoModulo11(codigo.substr(b * 11, 11)));
  return r;
}

std::string TUtilitarios::CodigoDeLinha(const std::string& linha) {
  std::string r;
  for (size_t i = 0; i < linha.size(); ++i)
    if ((i + 1) % 12 != 0 || i + 1 > 48) r += linha[i];
  return r;
}

bool TUtilitarios::LinhaConfere(const std::string& linha) {
  // Formatting is stripped first, so a line typed with dots or blanks is still checked.
  const std::string d = ApenasDigitos(linha);
  if (d.size() != 48) return false;
  for (size_t b = 0; b < 4; ++b)
    if (DigitoModulo11(d.substr(b * 12, 11)) != d[b * 12 + 11] - '0') return false;
  return true;
}

// =========================================================== file identifier

// The text is a line as built (UTF-8); the codes summed are its Windows-1252
// bytes, as the file carries them. Bytes already converted must never be
// passed: they would be converted a second time.
std::string TUtilitarios::MontarIdentificador(TDataHora momento, const std::string& texto) {
  unsigned long soma = 0;
  // Bytes are summed after the conversion; the sum is kept modulo 65536 and padded to 13 places
  // after the 17-character timestamp.
  for (unsigned char c : texto::Utf8ParaWin1252(texto)) soma += c;
  return datas::Formatar("yyyymmddhhnnsszzz", momento) + texto::CompletarZeros(static_cast<int64_t>(soma % 65536), 13);
}

std::string TUtilitarios::GerarIdentificador(const std::string& texto) {
  // The server's clock stamps the identifier.
  return MontarIdentificador(DataHoraBanco(true), texto);
}

// ======================================================== file-field readers

const TErroConversao& TUtilitarios::UltimoErroConversao() { return ErroConversao(); }

void TUtilitarios::LimparErroConversao() {
  ErroConversao().codigo.clear();
  ErroConversao().conteudo.clear();
}

int32_t TUtilitarios::LerInteiroCampo(const std::string& texto) {
  LimparErroConversao();
  if (SoDigitos(texto)) {
    // An empty text that passes SoDigitos gives 0 with no error recorded.
    if (texto.empty()) return 0;
    int32_t v = 0;
    const auto [fim, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    // A digit string beyond the int32 range fails here and falls through to the error.
    if (ec == std::errc() && fim == texto.data() + texto.size()) return v;
  }
  // 0 is also a valid reading, so only UltimoErroConversao tells a failure apart.
  DefinirErroConversao("0011", texto);
  return 0;
}

double TUtilitarios::LerNumeroCampo(const std::string& texto) {
  LimparErroConversao();
  if (SoDigitos(texto)) return TextoParaNumero(texto);
  DefinirErroConversao("0011", texto);
  return 0.0;
}

double TUtilitarios::LerValor15Campo(const std::string& texto) {
  LimparErroConversao();
  // The first ten characters are the whole part; characters past the fifteenth are ignored.
  const std::string inteiro = texto.substr(0, std::min<size_t>(10, texto.size()));
  const std::string centavos = texto.size() > 10 ? texto.substr(10, 5) : std::string();
  if (inteiro.empty() || !SoDigitos(inteiro) || !SoDigitos(centavos)) {
    DefinirErroConversao("0011", texto);
    return 0.0;
  }
  // first10 * 1000 + next5 / 100, computed on the whole number of hundredths.
  const int64_t total = std::stoll(inteiro) * 100000 + (centavos.empty() ? 0 : std::stoll(centavos));
  // "000000012300150" gives 123 × 100000 + 150 = 12300150 hundredths, that is 123001.5.
  return static_cast<double>(total) / 100.0;
}

std::string TUtilitarios::LerDataCampo(const std::string& texto, OrdemData ordem) {
  LimparErroConversao();
  std::string nula = DataParaTexto(DataNula);
  const std::string t = texto::Aparar(texto);
  // Seven characters or fewer count as no date, with no error, so a partly typed date reads as
  // empty here.
  if (t.empty() || texto::ComprimentoUtf8(t) <= 7) return nula;
  if (!SoDigitos(t)) {
    DefinirErroConversao("0212", texto);
    return nula;
  }
  // An all-zero date is the empty date, not an error.
  if (t.find_first_not_of('0') == std::string::npos) return nula;
  if (ordem == OrdemData::AnoMesDia) {
    const TDataHora d = TextoParaData(t, OrdemData::AnoMesDia);
    if (d != DataInvalida && d != DataNula) return datas::Formatar("dd/mm/yyyy", d);
  } else if (t.size() == 8) {
    std::string mascarado = t.substr(0, 2) + "/" + t.substr(2, 2) + "/" + t.substr(4, 4);
    if (datas::LerDDMMAAAA(mascarado)) return mascarado;
  }
  // Not a calendar date: the caller's date check fails with "0212".
  DefinirErroConversao("0212", texto);
  // Returns "1" on a failed conversion.
  return "1";
}

bool TUtilitarios::ValidarDataDigitada(const std::string& texto, const std::string& prefixo,
                                       const std::string& codigoVazia, const std::string& codigoInvalida) {
  const std::string digitos = ApenasDigitos(texto);
  if (!digitos.empty()) {
    // Only the error this leaves is used; its returned text is not kept.
    LerDataCampo(digitos, OrdemData::DiaMesAno);
    // A partly typed date (fewer than eight digits) is not an empty date.
    const bool incompleta = digitos.size() != 8;
    if (incompleta || !UltimoErroConversao().codigo.empty()) {
      ExibirMensagemSimples(prefixo + codigoInvalida, ui::TipoMensagem::Erro);
      return false;
    }
    return true;
  }
  // With no digits, an empty date is refused only when a code for it is given; otherwise it is
  // accepted.
  if (!texto::Aparar(codigoVazia).empty()) {
    ExibirMensagemSimples(prefixo + codigoVazia, ui::TipoMensagem::Erro);
    return false;
  }
  return true;
}

// ========================================================== pro-rata helpers

// ================================================== environment and lists

std::string TUtilitarios::VersaoSistema(bool comData) {
  auto r = Sessao().AbrirConsulta(
      "SELECT FIRST 1 CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA FROM ZQMTBT22_PARAMETRO_SISTEMA "
      "ORDER BY DT_VERSAO_SISTEMA DESC NULLS LAST");
  // An empty parameter table gives an empty version.
  if (r->Vazio()) return {};
  // The trimmed code keeps one blank after it; with a date, " - " and the date follow that blank.
  std::string versao = texto::Aparar(r->Campo("CO_VERSAO_SISTEMA").AsString()) + " ";
  if (comData && !r->Campo("DT_VERSAO_SISTEMA").IsNull()) {
    const std::string data = DataParaTexto(r->Campo("DT_VERSAO_SISTEMA").AsData());
    if (!data.empty()) versao += " - " + data;
  }
  return versao;
}

std::vector<std::string> TUtilitarios::PastasConfiguradas(const fs::path& pastaPrograma, const std::string& subchave,
                                                          const std::vector<std::string>& nomes) {
  // Slashes are stripped from both ends: "\\Pastas\\" names the section "Pastas".
  std::string secao = texto::Aparar(subchave);
  while (!secao.empty() && (secao.back() == '\\' || secao.back() == '/')) secao.pop_back();
  while (!secao.empty() && (secao.front() == '\\' || secao.front() == '/')) secao.erase(0, 1);

  std::vector<std::pair<std::string, std::string>> valores;  // upper-cased name, value
  // A missing file yields no lines, so every name falls back to the program folder.
  std::ifstream ini(pastaPrograma / "MELQ.ini");
  bool naSecao = false;
  for (std::string linha; std::getline(ini, linha);) {
    const std::string t = texto::Aparar(linha);
    if (!t.empty() && t.front() == '[') {
      // back() is tested first, so a lone "[" never reaches the substr. Any bracketed line,
      // matching or not, ends the section being read.
      naSecao = t.back() == ']' && texto::IgualSemCaixa(t.substr(1, t.size() - 2), secao);
      continue;
    }
    const size_t igual = t.find('=');
    // Keys are trimmed and upper-cased; lines before the first section, or without '=', are
    // ignored.
    if (naSecao && igual != std::string::npos)
      valores.emplace_back(texto::Maiusculas(texto::Aparar(t.substr(0, igual))), texto::Aparar(t.substr(igual + 1)));
  }

  const std::string padrao = pastaPrograma.string();
  std::vector<std::string> pastas;
  for (const auto& nome : nomes) {
    std::string pasta = padrao;
    const std::string chave = texto::Maiusculas(texto::Aparar(nome));
    for (const auto& [n, v] : valores)
      if (n == chave) pasta = v;
    std::error_code ec;
    // A value that is empty or not an existing folder falls back to the program folder; filesystem
    // errors are swallowed through ec.
    if (pasta.empty() || !fs::is_directory(pasta, ec)) pasta = padrao;
    pastas.push_back(pasta);
  }
  return pastas;
}

void TUtilitarios::LimparPasta(const fs::path& pasta) {
  std::error_code ec;
  // Only the folder itself is walked; iteration stops at the first error it reports.
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    std::error_code e2;
    // Only files are removed; subfolders and their contents stay, and a failed removal is skipped.
    if (!it->is_directory(e2)) fs::remove(it->path(), e2);
  }
}

namespace {

void OrdenarItens(std::vector<TItemLista>& itens) {
  std::stable_sort(itens.begin(), itens.end(), [](const TItemLista& a, const TItemLista& b) {
    const std::string x = texto::MaiusculasAcentos(a.texto);
    const std::string y = texto::MaiusculasAcentos(b.texto);
    // Order ignores case and accents; texts that fold alike are ordered by their raw bytes, and
    // identical texts keep the query's order.
    return x != y ? x < y : a.texto < b.texto;
  });
}

std::vector<TItemLista> LerItens(TIbxUtils& sessao, const std::string& nomeLista, const std::string& sql) {
  auto r = sessao.AbrirConsulta(sql);
  // A second column, when present, supplies the tag.
  const bool temTag = r->Colunas().size() >= 2;
  // The "cmbCBO" list keeps its texts untrimmed.
  const bool aparar = nomeLista != "cmbCBO";
  std::vector<TItemLista> itens;
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    TItemLista item;
    item.texto = r->Campo(size_t{0}).AsString();
    if (aparar) item.texto = texto::Aparar(item.texto);
    // The tag is read with AsInteger, so a NULL gives 0.
    if (temTag) item.tag = r->Campo(size_t{1}).AsInteger();
    itens.push_back(std::move(item));
  }
  return itens;
}

}  // namespace

TListaEscolha TUtilitarios::PreencherLista(const std::string& nomeLista, const std::string& sql, bool vazioPrimeiro,
                                           bool todos) {
  TListaEscolha lista;
  lista.itens = LerItens(Sessao(), nomeLista, sql);
  OrdenarItens(lista.itens);
  const size_t n = lista.itens.size();
  if (vazioPrimeiro && n >= 1) lista.itens.insert(lista.itens.begin(), TItemLista{});
  if (todos && n >= 2) lista.itens.insert(lista.itens.begin(), TItemLista{"Todos", std::nullopt});
  // Only a list of exactly one entry preselects it: one row with vazioPrimeiro makes two entries,
  // so nothing is selected.
  if (lista.itens.size() == 1) lista.selecionado = 0;
  return lista;
}

TListaEscolha TUtilitarios::PreencherListaZeros(const std::string& nomeLista, const std::string& sql, int largura) {
  TListaEscolha lista;
  lista.itens = LerItens(Sessao(), nomeLista, sql);
  // Padding happens before the text sort, so numbers of up to the given width sort in numeric
  // order.
  for (auto& item : lista.itens) item.texto = CompletarZeros(item.texto, largura);
  OrdenarItens(lista.itens);
  if (lista.itens.size() == 1) lista.selecionado = 0;
  return lista;
}

bool TUtilitarios::LocalizarNaGrade(TResultado& dados, const std::string& prefixo, bool parcial,
                                    const std::string& criterio) {
  // The criterion is "TAG-value", split at the first '-': "NOME-Silva-Souza" searches NO_EMPREGADO
  // for "Silva-Souza".
  const size_t traco = criterio.find('-');
  const std::string tag = criterio.substr(0, traco);
  const std::string valor = traco == std::string::npos ? std::string() : criterio.substr(traco + 1);

  std::string coluna;
  bool numerico = false;
  if (tag == "INSCRICAO") {
    coluna = "NU_INSCRICAO";
    numerico = true;
  } else if (tag == "RAZAO") {
    coluna = "NO_RAZAO_SOCIAL";
  } else if (tag == "NOME") {
    coluna = "NO_EMPREGADO";
  } else if (tag == "PIS/PASEP") {
    coluna = "NU_PIS";
    numerico = true;
  } else {
    throw ENegocio(erros_negocio::CampoNaoLocalizado);
  }

  // Numeric columns are compared as integers, so leading zeros in the value do not matter.
  const int64_t numero = numerico ? TextoParaInt64(valor) : 0;
  const std::string procurado = texto::MaiusculasAcentos(texto::Aparar(valor));
  const int linhaAnterior = dados.Posicao();
  for (int linha = 0; linha < dados.QuantidadeRegistros(); ++linha) {
    // The search moves the current row; a match leaves that row current.
    dados.IrPara(linha);
    const TCampo campo = dados.Campo(coluna);
    bool confere;
    if (numerico) {
      confere = campo.AsInt64() == numero;
    } else {
      const std::string atual = texto::MaiusculasAcentos(texto::Aparar(campo.AsString()));
      // A partial search matches anywhere in the folded text, not only at its start.
      confere = parcial ? atual.find(procurado) != std::string::npos : atual == procurado;
    }
    if (confere) return true;
  }
  // The empty check keeps clamp's upper bound from going below zero; otherwise the earlier row,
  // kept in range, is restored before the not-found message.
  if (!dados.Vazio()) dados.IrPara(std::clamp(linhaAnterior, 0, dados.QuantidadeRegistros() - 1));
  ExibirMensagemSimples(prefixo + "0092", ui::TipoMensagem::Informacao);
  return false;
}

int TUtilitarios::CompararComoBanco(std::string_view a, std::string_view b) {
  auto semBrancosFinais = [](std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  };
  a = semBrancosFinais(a);
  b = semBrancosFinais(b);
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    // Bytes are compared unsigned, so UTF-8 characters sort after ASCII.
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // When one text is a prefix of the other, the shorter one sorts first.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool TUtilitarios::NomeColuna(const std::string& nome) {
  if (nome.empty()) return false;
  for (char c : nome)
    if (!(c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace tuvo
