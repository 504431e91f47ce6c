/*
 * Imports a key-identification return file (file kind 4) of fixed 500-character lines: one header
 * ("00"), then employers ("10"), each followed by its workers ("40"). ProcessarArquivo runs five
 * passes in order, each only when the one before succeeded: key fields into registros_, record
 * order, field checks, per-record checks, then the load. Any recorded inconsistency clears
 * arquivoValido_, which stops the run after the field or record pass. The load stores responsible,
 * employer and worker rows in one transaction, linking them through the header's generated
 * identificador_ and the last stored employer, so the order check must pass first.
 */
#include "files/ArqChaveIdentificacao.h"

#include "base/Texto.h"
#include "domain/Estabelecimento.h"
#include "domain/Trabalhador.h"
#include "files/EAbortoArquivo.h"
#include "persistence/IbxUtils.h"
#include "persistence/MemoriaReferencias.h"
#include "persistence/Utilitarios.h"
#include "records/EmpregadoHmlgo.h"
#include "records/EmpresaHmlgo.h"
#include "records/ResponsavelHmlgo.h"
#include "ui/Progresso.h"

namespace tuvo {

namespace {

using U = TUtilitarios;
using ui::EtapaConcluida;
using ui::EtapaEmAndamento;

// Compared with the line after trailing blanks are trimmed, so shorter or longer content fails
// message 410.
constexpr size_t kTamanhoLinha = 500;

// A YYYYMMDD field as the key records and the inconsistencies hold dates
// (DDMMYYYY); a field that is not eight characters stays as read.
std::string DiaMesAno(const std::string& campo) {
  // Only an eight-character field is converted: characters 6–7 give the day, 4–5 the month and 0–3
  // the year.
  if (campo.size() != 8) return campo;
  return campo.substr(6, 2) + campo.substr(4, 2) + campo.substr(0, 4);
}

// Fields are read as year, month, day; the result is the parser's own value, so a bad field is not
// filtered here.
TDataHora DataArquivo(std::string_view linha, int inicio) {
  return U::TextoParaData(TArquivo::Campo(linha, inicio, 8), OrdemData::AnoMesDia);
}

// A message text cut in two fields, joined and trimmed.
std::string Mensagem(std::string_view linha, int inicio, int tamanho, int inicio2, int tamanho2) {
  // The message text spans two separate fields: 250 characters plus 91 (or 89 for workers).
  return texto::Aparar(TArquivo::Campo(linha, inicio, tamanho) + TArquivo::Campo(linha, inicio2, tamanho2));
}

}  // namespace

// TipoArquivo 4 is also set again at each run, so inconsistencies are always filed under this
// kind.
TArqChaveIdentificacao::TArqChaveIdentificacao(TIbxUtils& sessao) : TArquivo(sessao) { TipoArquivo = 4; }

TArqChaveIdentificacao::~TArqChaveIdentificacao() = default;

// ========================================================= inconsistencies

void TArqChaveIdentificacao::GravarInconsistencia(const TDadosInconsistencia& dados) {
  // Clearing both flags lets the passes stop on any inconsistency: arquivoValido_ for the file,
  // registroValido_ for the record in hand.
  arquivoValido_ = false;
  registroValido_ = false;
  TArquivo::GravarInconsistencia(dados);
}

void TArqChaveIdentificacao::Registrar(int numero, size_t indice, const std::string& conteudo) {
  // An index past the records yields an empty type, which is filed with only the responsible's
  // key.
  const std::string& tipo = indice < registros_.size() ? registros_[indice][RegTipoRegistro] : std::string();
  Registrar(numero, indice, conteudo,
            tipo == "40"   ? Chave::Trabalhador
            : tipo == "10" ? Chave::Empresa
                           : Chave::Responsavel);
}

void TArqChaveIdentificacao::Registrar(int numero, size_t indice, const std::string& conteudo, Chave chave) {
  TDadosInconsistencia d;
  d.numeroMensagem = numero;
  // Indices are zero-based; the message line is one-based.
  d.linha = static_cast<int>(indice) + 1;
  d.conteudo = conteudo;
  // The header's data is attached to each inconsistency only when record 0 is a real header.
  if (!registros_.empty() && registros_[0][RegTipoRegistro] == "00") d.DefinirResponsavel(registros_[0]);
  if (indice < registros_.size()) {
    const TRegRegistro& r = registros_[indice];
    d.tipoRegistro = r[RegTipoRegistro];
    // Employer data is set for both employer and worker keys; worker keys add the worker's fields
    // on top.
    if (chave != Chave::Responsavel) d.DefinirEmpresa(r);
    if (chave == Chave::Trabalhador) d.DefinirTrabalhador(r);
  }
  GravarInconsistencia(d);
}

void TArqChaveIdentificacao::RegistrarEstrutura(int numero, int linha, const std::string& conteudo) {
  // The positions match the header fields that PassarChaves reads (type at 3, inscription at 4,
  // name at 18 for 30).
  static constexpr TResponsavelCabecalho cabecalho{"00", 3, 4, 18, 30};
  TArquivo::RegistrarEstrutura(cabecalho, numero, linha, conteudo);
}

bool TArqChaveIdentificacao::Digitos(size_t indice, const std::string& campo, const char* rotulo, Chave chave) {
  if (VerificarDigitos(campo)) return true;
  Registrar(11, indice, rotulo + campo, chave);
  return false;
}

bool TArqChaveIdentificacao::Data(size_t indice, const std::string& campo, const char* rotulo) {
  const TDataHora data = U::TextoParaData(campo, OrdemData::AnoMesDia);
  // A date that cannot be parsed gives 212 with the label; a parsed date outside the accepted
  // interval gives 43 with the bare field.
  if (data == DataInvalida) {
    Registrar(212, indice, rotulo + campo);
    return false;
  }
  // A null date passes both checks, so only filled dates are range-tested.
  if (data != DataNula && U::SituacaoData(data) == SituacaoDataValor::ForaDoIntervalo) {
    Registrar(43, indice, campo);
    return false;
  }
  return true;
}

// ================================================================== import

bool TArqChaveIdentificacao::Processar() {
  try {
    return ProcessarArquivo();
  } catch (const EAbortoArquivo&) {
    // Whatever the load had written is undone before the abort goes up to the caller.
    DesfazerCarga();
    throw;
  } catch (const std::exception&) {
    DesfazerCarga();
    // A failure caused by the user's cancel ends quietly as an invalid import; any other failure
    // is rethrown after the undo.
    if (Cancelado()) return false;
    throw;
  }
}

bool TArqChaveIdentificacao::ProcessarArquivo() {
  // Every flag, code and buffer is reset so a reused object starts each run clean.
  arquivoValido_ = registroValido_ = true;
  TipoArquivo = 4;
  CodigoErro.clear();
  registros_.clear();
  identificador_.clear();
  // The reference tables do not change during the run: each distinct query of
  // the field rules reaches the engine once.
  TMemoriaReferencias referencias(Sessao());

  // Runs on every exit, including exceptions, releasing the helper objects and closing the file.
  struct TFim {
    TArqChaveIdentificacao& a;
    ~TFim() {
      a.empregadoHmlgo_.reset();
      a.empresaHmlgo_.reset();
      a.responsavelHmlgo_.reset();
      a.trabalhador_.reset();
      a.estabelecimento_.reset();
      a.Fechar();
    }
  } fim{*this};

  LimparInconsistencias();
  MarcarEtapa(EtapaEmAndamento(1));
  estabelecimento_ = std::make_unique<TEstabelecimento>(Sessao());
  trabalhador_ = std::make_unique<TTrabalhador>(Sessao());
  trabalhador_->CarregaRelacionados = false;
  responsavelHmlgo_ = std::make_unique<TResponsavelHmlgo>(Sessao());
  empresaHmlgo_ = std::make_unique<TEmpresaHmlgo>(Sessao());
  empregadoHmlgo_ = std::make_unique<TEmpregadoHmlgo>(Sessao());

  if (!AbrirLeitura()) {
    RegistrarEstrutura(151, 0, ConteudoFalhaLeitura());
    return false;
  }
  registros_.assign(Linhas().size(), TRegRegistro{});
  // Four passes advance progress once per line (the order pass does not): 10 lines give 40 steps.
  DefinirTotalProgresso(4 * static_cast<int64_t>(Linhas().size()));

  if (!PastaCopiaEntrada.empty()) {
    TArquivo copia(Sessao());
    copia.NomeArquivo = PastaCopiaEntrada / "TESTE_OCORRENCIA_CHAVE.txt";
    copia.Linhas() = Linhas();
    copia.GravarLinhas();
  }

  // Short-circuits: a pass returning false leaves the later ones, and so the load, unrun.
  return PassarChaves() && PassarEstrutura() && PassarCampos() && PassarRegistros() && PassarCarga();
}

// ========================================================= pass 1: keys

bool TArqChaveIdentificacao::PassarChaves() {
  const auto& l = Linhas();
  size_t ultimaEmpresa = l.size();
  for (size_t i = 0; i < l.size(); ++i) {
    // A cancel returns false, which ends the whole run through the chain in ProcessarArquivo.
    if (Cancelado()) return false;
    const int tipo = TipoRegistro(l[i], -1);
    // Any other type is a structural error that stops the run at once.
    if (tipo != 0 && tipo != 10 && tipo != 40) {
      RegistrarEstrutura(113, static_cast<int>(i) + 1, Campo(l[i], 1, 2));
      return false;
    }
    TRegRegistro& r = registros_[i];
    r[RegTipoRegistro] = Campo(l[i], 1, 2);
    if (tipo == 0) {
      r[RegTipoInscricao] = Campo(l[i], 3, 1);
      r[RegInscricao] = Campo(l[i], 4, 14);
      r[RegNome] = Campo(l[i], 18, 30);
    } else {
      // Employer and worker records share the inscription's position; the header's is shifted
      // left.
      r[RegTipoInscricao] = Campo(l[i], 18, 1);
      r[RegInscricao] = Campo(l[i], 19, 14);
    }
    if (tipo == 10) {
      r[RegNome] = Campo(l[i], 33, 40);
      ultimaEmpresa = i;
    } else if (tipo == 40) {
      // Workers take the employer's name, so their inconsistencies show the employer they belong
      // to; a worker before any employer gets none and fails the order pass.
      if (ultimaEmpresa < i) r[RegNome] = registros_[ultimaEmpresa][RegNome];
      r[RegPis] = Campo(l[i], 33, 11);
      r[RegCategoria] = Campo(l[i], 52, 2);
      // Stored as DDMMYYYY for the inconsistencies; PassarCampos validates the raw YYYYMMDD field
      // from the line instead.
      r[RegDataAdmissao] = DiaMesAno(Campo(l[i], 44, 8));
      r[RegNomeTrabalhador] = Campo(l[i], 54, 40);
      r[RegMovimentacao] = Campo(l[i], 105, 2);
    }
    AvancarProgresso();
  }
  return true;
}

// The order the loading relies on: one header, first; every worker under an
// employer. A file that breaks it would store records under no responsible or
// no employer.
bool TArqChaveIdentificacao::PassarEstrutura() {
  const size_t n = registros_.size();
  if (n == 0 || registros_[0][RegTipoRegistro] != "00") {
    RegistrarEstrutura(385, 0);
    return false;
  }
  bool temEmpresa = false;
  for (size_t i = 1; i < n; ++i) {
    const std::string& tipo = registros_[i][RegTipoRegistro];
    // A second header, or a worker before the first employer, would leave records without a parent
    // at load time.
    if (tipo == "00" || (tipo == "40" && !temEmpresa)) {
      RegistrarEstrutura(135, static_cast<int>(i) + 1);
      return false;
    }
    if (tipo == "10") temEmpresa = true;
  }
  return true;
}

// ======================================================= pass 2: fields

bool TArqChaveIdentificacao::PassarCampos() {
  const auto& l = Linhas();
  for (size_t i = 0; i < l.size(); ++i) {
    if (Cancelado()) return false;
    // A wrong line length stops the pass at once, unlike the other field errors, which are only
    // recorded.
    if (texto::ApararDireita(l[i]).size() != kTamanhoLinha) {
      Registrar(410, i, {}, Chave::Responsavel);
      return false;
    }
    const TRegRegistro& r = registros_[i];
    const Chave chave = r[RegTipoRegistro] == "40"   ? Chave::Trabalhador
                        : r[RegTipoRegistro] == "10" ? Chave::Empresa
                                                     : Chave::Responsavel;
    VerificarInscricao(r[RegTipoInscricao], r[RegInscricao], *estabelecimento_, "Tipo de Inscrição: ", "Inscrição: ",
                       [&](int numero, const std::string& conteudo) { Registrar(numero, i, conteudo, chave); });
    if (r[RegTipoRegistro] == "40") {
      if (Digitos(i, r[RegPis], "PIS/PASEP: ", chave)) {
        trabalhador_->Pis = r[RegPis];
        // The PIS check runs only on an all-digit PIS; its error code text becomes the message
        // number.
        if (!trabalhador_->ValidarPis()) Registrar(U::TextoParaInteiro(trabalhador_->CodigoErro), i, r[RegPis]);
      }
      Data(i, Campo(l[i], 44, 8), "Data de Admissão: ");
      Digitos(i, r[RegCategoria], "Categoria: ", chave);
    }
    AvancarProgresso();
  }
  // False when this pass or any earlier one recorded an inconsistency.
  return arquivoValido_;
}

// ====================================================== pass 3: records

void TArqChaveIdentificacao::VerificarCabecalho(size_t i, const std::string& l) {
  TEstabelecimento& e = *estabelecimento_;
  e.RazaoSocial = CampoTexto(l, 18, 30);
  if (!e.ValidarRazaoSocial(true)) Registrar(U::TextoParaInteiro(e.CodigoErro), i, Campo(l, 18, 30));
  Digitos(i, Campo(l, 68, 1), "Código do Aplicativo: ", Chave::Responsavel);
  Digitos(i, Campo(l, 151, 4), "Código da Mensagem: ", Chave::Responsavel);
  Digitos(i, Campo(l, 496, 5), "Número Sequêncial: ", Chave::Responsavel);
}

void TArqChaveIdentificacao::VerificarEmpresa(size_t i, const std::string& l) {
  TEstabelecimento& e = *estabelecimento_;
  e.RazaoSocial = CampoTexto(l, 33, 40);
  if (!e.ValidarRazaoSocial(true)) Registrar(U::TextoParaInteiro(e.CodigoErro), i, Campo(l, 33, 40));
  Digitos(i, Campo(l, 73, 14), "Código do Estabelecimento: ", Chave::Empresa);
  Digitos(i, Campo(l, 87, 17), "Identificador TUVO: ", Chave::Empresa);
  Digitos(i, Campo(l, 151, 4), "Código da Mensagem: ", Chave::Empresa);
  Digitos(i, Campo(l, 496, 5), "Número Sequêncial: ", Chave::Empresa);
}

void TArqChaveIdentificacao::VerificarTrabalhador(size_t i, const std::string& l) {
  TTrabalhador& t = *trabalhador_;
  t.Nome = CampoTexto(l, 54, 40);
  if (!t.ValidarNome()) Registrar(U::TextoParaInteiro(t.CodigoErro), i, Campo(l, 54, 40));
  Data(i, Campo(l, 107, 8), "Data de Movimentação: ");
  Data(i, Campo(l, 142, 8), "Data de Validade da Guia: ");
  Digitos(i, Campo(l, 94, 11), "Código do Trabalhador: ", Chave::Trabalhador);
  Digitos(i, Campo(l, 153, 4), "Código da Mensagem: ", Chave::Responsavel);
  Digitos(i, Campo(l, 496, 5), "Número Sequêncial: ", Chave::Trabalhador);
}

bool TArqChaveIdentificacao::PassarRegistros() {
  MarcarEtapa(EtapaConcluida(1));
  MarcarEtapa(EtapaEmAndamento(2));
  const auto& l = Linhas();
  for (size_t i = 0; i < l.size(); ++i) {
    if (Cancelado()) return false;
    // Reset per record so the flag reflects only the record being checked.
    registroValido_ = true;
    const std::string& tipo = registros_[i][RegTipoRegistro];
    if (tipo == "00")
      VerificarCabecalho(i, l[i]);
    else if (tipo == "10")
      VerificarEmpresa(i, l[i]);
    else
      VerificarTrabalhador(i, l[i]);
    AvancarProgresso();
  }
  MarcarEtapa(EtapaConcluida(2));
  return arquivoValido_;
}

// ======================================================= pass 4: loading

bool TArqChaveIdentificacao::Carregar(const std::string& l) {
  const int tipo = TipoRegistro(l);
  if (tipo == 0) {
    TResponsavelHmlgo& r = *responsavelHmlgo_;
    r.Inicializar();
    r.TipoInscricao = CampoInteiro(l, 3, 1);
    r.Inscricao = CampoNumero(l, 4, 14);
    r.RazaoSocial = CampoTexto(l, 18, 30);
    r.Estado = Campo(l, 150, 1);
    r.CodigoMensagem = Campo(l, 151, 4);
    r.DescricaoMensagem = Mensagem(l, 155, 250, 405, 91);
    // A positive DataExecucao overrides today's date as the return date.
    r.DataRetorno = DataExecucao > 0 ? DataExecucao : datas::Hoje();
    const bool ok = r.Incluir();
    // Taken even when the insert failed; PassarCarga clears it on failure.
    identificador_ = r.Identificador;
    return ok;
  }
  if (tipo == 10) {
    TEmpresaHmlgo& e = *empresaHmlgo_;
    e.Inicializar();
    e.Identificador = identificador_;
    e.IdentificadorGuia = CampoNumero(l, 87, 17);
    e.TipoInscricao = CampoInteiro(l, 18, 1);
    e.Inscricao = CampoNumero(l, 19, 14);
    e.RazaoSocial = CampoTexto(l, 33, 40);
    e.Estabelecimento = CampoNumero(l, 73, 14);
    e.CodigoMensagem = Campo(l, 151, 4);
    e.DescricaoMensagem = Mensagem(l, 155, 250, 405, 91);
    e.LinhaEmpresa = CampoInteiro(l, 496, 5);
    return e.Incluir();
  }
  const TEmpresaHmlgo& e = *empresaHmlgo_;
  TEmpregadoHmlgo& t = *empregadoHmlgo_;
  t.Inicializar();
  t.Identificador = identificador_;
  // Workers inherit the guide, establishment and employer line from the last employer stored,
  // which the order pass guarantees is their own.
  t.IdentificadorGuia = e.IdentificadorGuia;
  t.Estabelecimento = e.Estabelecimento;
  t.LinhaEmpresa = e.LinhaEmpresa;
  t.Pis = CampoNumero(l, 33, 11);
  t.DataAdmissao = DataArquivo(l, 44);
  t.Categoria = CampoInteiro(l, 52, 2);
  t.Nome = CampoTexto(l, 54, 40);
  t.CodigoEmpregado = CampoNumero(l, 94, 11);
  t.CodigoMovimentacao = Campo(l, 105, 2);
  t.DataMovimentacao = DataArquivo(l, 107);
  t.CodigoSaque = Campo(l, 115, 2);
  t.ChaveIdentificacao = CampoTexto(l, 119, 23);
  t.DataValidadeGuia = DataArquivo(l, 142);
  t.BaseDados = Campo(l, 151, 2);
  t.CodigoMensagem = Campo(l, 153, 4);
  t.DescricaoMensagem = Mensagem(l, 157, 250, 407, 89);
  t.LinhaEmpregado = CampoInteiro(l, 496, 5);
  return t.Incluir();
}

bool TArqChaveIdentificacao::PassarCarga() {
  MarcarEtapa(EtapaEmAndamento(3));
  // Joins a transaction already open instead of starting a nested one; only when this pass opened
  // it does the commit below belong to the run alone.
  if (!Sessao().EmTransacao()) Sessao().IniciarTransacao();
  const auto& l = Linhas();
  for (size_t i = 0; i < l.size(); ++i) {
    if (Cancelado()) {
      DesfazerCarga();
      return false;
    }
    bool ok;
    try {
      ok = Carregar(l[i]);
    } catch (const EBancoDados&) {
      ok = false;
    }
    // A database error and a refused insert are handled alike: all rows are undone and the error
    // code becomes the database's.
    if (!ok) {
      DesfazerCarga();
      identificador_.clear();
      CodigoErro = CodigoErroBanco;
      return false;
    }
    AvancarProgresso();
  }
  // A cancel that arrives after the last line still undoes the whole load.
  if (!EncerrarCancelamento()) {
    DesfazerCarga();
    identificador_.clear();
    return false;
  }
  Sessao().ConfirmarTransacao();
  MarcarEtapa(EtapaConcluida(3));
  return true;
}

}  // namespace tuvo
