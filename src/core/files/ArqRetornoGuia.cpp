/*
 * Imports a returned guide file. It reads the lines, checks them in passes (structure, key fields,
 * then records with size and order rules), and stores the employer and worker guides in one
 * transaction, turning each closed link it finds into a processed one. Importar wraps the run: a
 * scope guard releases the validator and guide objects, closes the file and counts the statements
 * sent, and the generated file's record (TProtocolo) is marked with the outcome unless the run was
 * cancelled. The passes share registros_ (one entry per line, filled by the structure pass),
 * arquivoValido_ and registroValido_ (cleared by any recorded inconsistency), and the
 * previous-employer and previous-worker fields used for order checks. A type-5 file whose first
 * line is blank from column 91 on goes to TArqReenvioRejeitado instead.
 */
#include "files/ArqRetornoGuia.h"

#include "base/PontoParada.h"
#include "base/Texto.h"
#include "files/ArqReenvioRejeitado.h"
#include "files/EAbortoArquivo.h"
#include "files/ValidacaoRetornoGuia.h"
#include "persistence/IbxUtils.h"
#include "persistence/MemoriaReferencias.h"
#include "persistence/Parametros.h"
#include "persistence/Utilitarios.h"
#include "records/GuiaEmpresa.h"
#include "records/GuiaTrabalhador.h"
#include "records/Protocolo.h"
#include "ui/Progresso.h"

namespace tuvo {

namespace {

using U = TUtilitarios;
namespace P = parametros;
using ui::EtapaConcluida;
using ui::EtapaEmAndamento;

// Record types that belong to a worker; each carries the employer's key and the worker's own key
// fields.
bool EhTrabalhador(const std::string& tipo) {
  return tipo == "40" || tipo == "42" || tipo == "44" || tipo == "45" || tipo == "46";
}

// The only record types the structure pass accepts; types 00 through 90 outside this list are
// unknown.
bool TipoConhecido(int tipo) {
  return tipo == 0 || tipo == 10 || tipo == 40 || tipo == 42 || tipo == 44 || tipo == 45 || tipo == 46 || tipo == 80 ||
         tipo == 90;
}

// Where the layout's header names the responsible.
constexpr TArquivo::TResponsavelCabecalho kCabecalho{"00", 61, 62, 76, 30};

// Which record types may follow each one.
bool SeguinteValido(const std::string& tipo, const std::string& seguinte) {
  // Header 00 must be followed by an employer 10, a 10 by a worker 40, and a 40 by its 42. An 80
  // may be followed by 10 or 90. A 90, like any type not listed, accepts whatever follows it.
  if (tipo == "00") return seguinte == "10";
  if (tipo == "10") return seguinte == "40";
  if (tipo == "40") return seguinte == "42";
  // After a worker's 42 or its 44, 45 or 46 may come more of those three, the next worker's 40, an
  // 80, or a new employer 10.
  if (tipo == "42" || tipo == "44" || tipo == "45" || tipo == "46")
    return seguinte == "44" || seguinte == "45" || seguinte == "46" || seguinte == "40" || seguinte == "80" ||
           seguinte == "10";
  if (tipo == "80") return seguinte == "10" || seguinte == "90";
  return true;
}

// A closed link of the file becomes processed; the state is checked in the
// statement, so a link in any other state is left alone.
constexpr const char* kProcessarVinculo =
    "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3 WHERE NU_TIPO_INSO_EMPRA = ? AND "
    "NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? AND DT_ADMISSAO_VINCULO IS NOT DISTINCT FROM ? AND "
    "IC_ESTADO_MOVIMENTO = 2";

}  // namespace

// ================================================================== totals

void TTotaisGuia::Somar(size_t i, int64_t centavos) {
  // On overflow the builtin leaves the wrapped sum in valores[i] and returns true. The flag is
  // sticky, so later additions that fit cannot hide the overflow.
  if (__builtin_add_overflow(valores[i], centavos, &valores[i])) estouro[i] = true;
}

// Sums another total into this one. Overflow flags carry over even when adding the values does not
// overflow here. Quantities are added with no overflow check.
void TTotaisGuia::Acumular(const TTotaisGuia& o) {
  for (size_t i = 0; i < valores.size(); ++i) {
    Somar(i, o.valores[i]);
    if (o.estouro[i]) estouro[i] = true;
  }
  for (size_t i = 0; i < quantidades.size(); ++i) quantidades[i] += o.quantidades[i];
}

// ================================================================== object

TArqRetornoGuia::TArqRetornoGuia(TIbxUtils& sessao, int tipoGuia) : TArqGuia(sessao), tipoGuia_(tipoGuia) {
  // The guide type doubles as the file type; ImportarArquivo sets it again on each run.
  TipoArquivo = tipoGuia;
}

TArqRetornoGuia::~TArqRetornoGuia() = default;

void TArqRetornoGuia::GravarInconsistencia(const TDadosInconsistencia& dados) {
  // Any inconsistency clears both the file's flag and the current record's flag; the passes read
  // these flags to decide whether to go on.
  arquivoValido_ = false;
  registroValido_ = false;
  TArquivo::GravarInconsistencia(dados);
}

void TArqRetornoGuia::Registrar(int numero, size_t indice, const std::string& conteudo,
                                const std::string& tipoRegistro) {
  TDadosInconsistencia d;
  d.numeroMensagem = numero;
  d.linha = static_cast<int>(indice) + 1;
  d.conteudo = conteudo;
  // The responsible is taken from the first record only when that record is a 00 header.
  if (!registros_.empty() && registros_[0][RegTipoRegistro] == "00") d.DefinirResponsavel(registros_[0]);
  if (indice < registros_.size()) {
    const TRegRegistro& r = registros_[indice];
    // An explicit type overrides the record's own; a wrong line size, for example, is reported
    // under "00".
    d.tipoRegistro = tipoRegistro.empty() ? r[RegTipoRegistro] : tipoRegistro;
    // Employer fields go with records 10, 80 and worker records; worker fields go only with worker
    // records.
    if (r[RegTipoRegistro] == "10" || r[RegTipoRegistro] == "80" || EhTrabalhador(r[RegTipoRegistro]))
      d.DefinirEmpresa(r);
    if (EhTrabalhador(r[RegTipoRegistro])) d.DefinirTrabalhador(r);
  }
  GravarInconsistencia(d);
}

void TArqRetornoGuia::RegistrarEstrutura(int numero, int linha, const std::string& conteudo) {
  TArquivo::RegistrarEstrutura(kCabecalho, numero, linha, conteudo);
}

void TArqRetornoGuia::PreencherRegistro(size_t i, const std::string& l) {
  TRegRegistro& r = registros_[i];
  // Fields are read by starting column and length; the type always sits in columns 1–2.
  r[RegTipoRegistro] = Campo(l, 1, 2);
  const std::string& tipo = r[RegTipoRegistro];
  if (tipo == "00") {
    r[RegTipoInscricao] = Campo(l, 61, 1);
    r[RegInscricao] = Campo(l, 62, 14);
    r[RegNome] = Campo(l, 76, 30);
    return;
  }
  r[RegTipoInscricao] = Campo(l, 3, 1);
  r[RegInscricao] = Campo(l, 4, 14);
  if (tipo == "10") {
    r[RegNome] = Campo(l, 54, 40);
    return;
  }
  // The employer name and the worker's own values come from the records above.
  for (size_t j = i; j-- > 0;) {
    if (registros_[j][RegTipoRegistro] == "10") {
      r[RegNome] = registros_[j][RegNome];
      break;
    }
  }
  if (!EhTrabalhador(tipo)) return;
  r[RegPis] = Campo(l, 33, 11);
  r[RegCategoria] = Campo(l, 52, 2);
  r[RegDataAdmissao] = Campo(l, 44, 8);
  if (tipo == "40") {
    r[RegNomeTrabalhador] = Campo(l, 54, 70);
    r[RegDataNascimento] = Campo(l, 145, 8);
    r[RegMovimentacao] = Campo(l, 161, 2);
  } else if (i > 0 && EhTrabalhador(registros_[i - 1][RegTipoRegistro])) {
    const TRegRegistro& anterior = registros_[i - 1];
    r[RegNomeTrabalhador] = anterior[RegNomeTrabalhador];
    r[RegDataNascimento] = anterior[RegDataNascimento];
    r[RegMovimentacao] = anterior[RegMovimentacao];
  }
}

// ================================================================== import

bool TArqRetornoGuia::Importar() {
  // The count is the difference of the session's counter. TFim's destructor runs on every exit,
  // exceptions included, so the cleanup and comandos_ are always done.
  const uint64_t antes = Sessao().ContadorComandos();
  struct TFim {
    TArqRetornoGuia& a;
    uint64_t antes;
    ~TFim() {
      a.validacao_.reset();
      a.guiaTrabalhador_.reset();
      a.guiaEmpresa_.reset();
      a.Fechar();
      a.comandos_ = a.Sessao().ContadorComandos() - antes;
    }
  } fim{*this, antes};
  bool ok = false;
  try {
    ok = ImportarArquivo();
  } catch (const EAbortoArquivo&) {
    // An aborted file undoes the load and marks the record not valid, then rethrows.
    DesfazerCarga();
    if (Aberto()) AtualizarProtocolo(false);
    throw;
  } catch (const std::exception&) {
    DesfazerCarga();
    // Any other exception during a cancelled run ends quietly with false; otherwise the record is
    // marked not valid and the exception rethrown.
    if (Cancelado()) return false;
    if (Aberto()) AtualizarProtocolo(false);
    throw;
  }
  // A cancelled run leaves no trace, not even on the generated file's record.
  if (Aberto() && !Cancelado()) AtualizarProtocolo(ok);
  return ok;
}

bool TArqRetornoGuia::ImportarArquivo() {
  // Resets all per-run state, so one object can import several files one after another.
  arquivoValido_ = registroValido_ = true;
  reenvio_ = carregado_ = false;
  TipoArquivo = tipoGuia_;
  CodigoErro.clear();
  registros_.clear();
  identificador_.clear();
  processados_.clear();
  ultimoProcessamento_ = DataNula;
  temEmpresaAnterior_ = temTrabalhadorAnterior_ = false;
  vinculosEmpresa_.clear();

  LimparInconsistencias();
  MarcarEtapa(EtapaEmAndamento(1));
  if (!AbrirLeitura()) {
    RegistrarEstrutura(151, 0, ConteudoFalhaLeitura());
    return false;
  }
  if (tipoGuia_ == 5 && EhReenvioRejeitado()) return ImportarReenvio();

  const auto& l = Linhas();
  registros_.assign(l.size(), TRegRegistro{});
  // The identifier is taken only from a 00 first line; without it AtualizarProtocolo does nothing.
  if (!l.empty() && Trecho(l[0], 1, 2) == "00") identificador_ = IdentificadorArquivo(l[0]);
  DefinirTotalProgresso(5 * static_cast<int64_t>(l.size()));
  validacao_ = std::make_unique<TValidacaoRetornoGuia>(*this);
  // The reference tables do not change during the run: each distinct query of
  // the field rules reaches the engine once.
  TMemoriaReferencias referencias(Sessao());

  // Each pass runs only when the ones before it succeeded.
  if (!PassarEstrutura() || !PassarChaves() || !PassarRegistros()) return false;
  if (!PassarCarga()) {
    // A cancelled load records nothing. Any other load failure records 442 for the whole file.
    if (Cancelado()) return false;
    TDadosInconsistencia d;
    d.numeroMensagem = 442;
    if (!registros_.empty()) d.DefinirResponsavel(registros_[0]);
    GravarInconsistencia(d);
    return false;
  }
  return true;
}

bool TArqRetornoGuia::EhReenvioRejeitado() const {
  const auto& l = Linhas();
  // For example, a first line of exactly 90 characters, or a longer one with only blanks after its
  // 90th character, counts as a resend.
  return !l.empty() && l[0].size() >= 90 && texto::Aparar(std::string_view(l[0]).substr(90)).empty();
}

bool TArqRetornoGuia::ImportarReenvio() {
  reenvio_ = true;
  TArqReenvioRejeitado leitor(Sessao());
  leitor.PastaCopiaEntrada = PastaCopiaEntrada;
  leitor.TipoArquivo = tipoGuia_;
  leitor.DefinirProgresso(Progresso());
  leitor.Linhas() = Linhas();
  const bool ok = leitor.Importar();
  identificador_ = leitor.Identificador();
  // A stored answer is no failure of the file: the run shows nothing, and the
  // request it answers is marked not valid.
  CodigoErro = ok ? std::string() : leitor.CodigoErro;
  // Always false, so Importar marks the identifier taken from the reader as not valid. CodigoErro
  // stays empty when the reader succeeded.
  return false;
}

// ======================================================== pass 1: structure

bool TArqRetornoGuia::PassarEstrutura() {
  return PassarEstruturaRegistros(kCabecalho, registros_, &TipoConhecido, &SeguinteValido,
                                  [this](size_t i, const std::string& l) { PreencherRegistro(i, l); });
}

// ======================================================= pass 2: key fields

bool TArqRetornoGuia::PassarChaves() {
  // The visitor never stops the walk, so every line's keys are checked. The pass fails afterwards
  // through arquivoValido_, which any inconsistency cleared.
  const bool passou = PercorrerLinhas([this](size_t i, const std::string&) {
    const std::string& tipo = registros_[i][RegTipoRegistro];
    if (tipo == "00" || tipo == "10" || EhTrabalhador(tipo)) validacao_->ValidarChaves(i);
    return true;
  });
  return passou && arquivoValido_;
}

// ========================================================== pass 3: records

bool TArqRetornoGuia::VerificarSequencia(size_t i) {
  const TRegRegistro& r = registros_[i];
  const std::string& tipo = r[RegTipoRegistro];
  IniciarRegistro();
  if (tipo == "10") {
    // The employer key joins the type digit and the 14-digit inscription: "1" + "00012345000199"
    // gives 100012345000199. Employers must come in ascending order (232); equal keys pass.
    const int64_t empresa = U::TextoParaInt64(r[RegTipoInscricao] + r[RegInscricao]);
    const std::string codigo = Campo(Linhas()[i], 217, 44);
    if (temEmpresaAnterior_ && empresa < empresaAnterior_) Registrar(232, i, {});
    // The bar code in columns 217–260 must differ from the previous employer's (386); this is
    // checked only while the record is still valid.
    if (registroValido_ && temEmpresaAnterior_ && codigo == codigoBarrasAnterior_) Registrar(386, i, {});
    empresaAnterior_ = empresa;
    tipoEmpresaAnterior_ = r[RegTipoInscricao];
    inscricaoEmpresaAnterior_ = r[RegInscricao];
    codigoBarrasAnterior_ = codigo;
    temEmpresaAnterior_ = true;
    // Duplicate links are detected per employer, so the set restarts with each 10.
    vinculosEmpresa_.clear();
    return registroValido_;
  }
  if (!EhTrabalhador(tipo)) return true;

  const std::string chave[5] = {r[RegTipoInscricao], r[RegInscricao], r[RegPis], r[RegCategoria], r[RegDataAdmissao]};
  // Workers of one employer: the admissions of one PIS in order, and within
  // one admission the categories.
  auto ordem = [&] {
    // Order is checked only between records of the same inscription and PIS. An admission of
    // 01022020 after 01032020 gives 232. On the same date, category 01 after 05 also gives 232.
    if (!temTrabalhadorAnterior_ || chave[1] != trabalhadorAnterior_[1] || chave[2] != trabalhadorAnterior_[2]) return;
    const TDataHora admissao = U::TextoParaData(chave[4], OrdemData::DiaMesAno);
    const TDataHora anterior = U::TextoParaData(trabalhadorAnterior_[4], OrdemData::DiaMesAno);
    if (admissao < anterior ||
        (admissao == anterior && U::TextoParaInteiro(chave[3]) < U::TextoParaInteiro(trabalhadorAnterior_[3])))
      Registrar(232, i, {});
  };
  if (tipo == "40") {
    // A 40 must belong to the employer of the last 10 (349).
    if (!temEmpresaAnterior_ || chave[0] != tipoEmpresaAnterior_ || chave[1] != inscricaoEmpresaAnterior_)
      Registrar(349, i, {});
    if (registroValido_) ordem();
    // Two links of one worker with one employer are allowed; the same link
    // twice is not.
    if (registroValido_ && !vinculosEmpresa_.insert({chave[2], chave[3], chave[4]}).second) Registrar(359, i, {});
    for (int k = 0; k < 5; ++k) trabalhadorAnterior_[k] = chave[k];
    temTrabalhadorAnterior_ = true;
    return registroValido_;
  }
  // Only a 40 sets trabalhadorAnterior_, so a 42, 44, 45 or 46 must repeat all five key fields of
  // the last 40 (349).
  bool mesmo = temTrabalhadorAnterior_;
  for (int k = 0; k < 5 && mesmo; ++k) mesmo = chave[k] == trabalhadorAnterior_[k];
  if (!mesmo) Registrar(349, i, {});
  if (registroValido_) ordem();
  return registroValido_;
}

bool TArqRetornoGuia::PassarRegistros() {
  MarcarEtapa(EtapaConcluida(1));
  MarcarEtapa(EtapaEmAndamento(2));
  const bool passou = PercorrerLinhas([this](size_t i, const std::string& linha) {
    const std::string& tipo = registros_[i][RegTipoRegistro];
    const size_t tamanho = texto::ApararDireita(linha).size();
    // The length after trimming the right must be 500, or 532/533 for an employer record.
    // Otherwise 410 is recorded and the walk stops.
    const bool tamanhoValido = tamanho == 500 || (tipo == "10" && (tamanho == 532 || tamanho == 533));
    if (!tamanhoValido) {
      Registrar(410, i, {}, "00");
      return false;
    }
    if (!VerificarSequencia(i)) return false;
    try {
      // An aborted file propagates. Any other failure of a rule marks this record with 144, and
      // the walk goes on.
      validacao_->Validar(i, linha);
    } catch (const EAbortoArquivo&) {
      throw;
    } catch (const std::exception&) {
      if (Cancelado()) return false;
      // A rule whose query the engine refused: the record is refused.
      Registrar(144, i, {});
    }
    return true;
  });
  if (!passou) return false;
  MarcarEtapa(EtapaConcluida(2));
  return arquivoValido_;
}

// ========================================================== pass 4: loading

bool TArqRetornoGuia::PassarCarga() {
  MarcarEtapa(EtapaEmAndamento(3));
  if (!Sessao().EmTransacao()) Sessao().IniciarTransacao();
  guiaEmpresa_ = std::make_unique<TGuiaEmpresa>(Sessao());
  guiaTrabalhador_ = std::make_unique<TGuiaTrabalhador>(Sessao());
  const auto& l = Linhas();
  std::string codigoBarras;
  std::vector<TChaveVinculo> processados;
  try {
    // A line that cannot be stored ends the pass with the database's code.
    const bool carregou = PercorrerLinhas([&](size_t i, const std::string& linha) {
      const std::string& tipo = registros_[i][RegTipoRegistro];
      bool ok = true;
      if (tipo == "10") {
        TGuiaEmpresa& g = *guiaEmpresa_;
        g.Inicializar();
        PreencherGuiaEmpresa(g, linha, l[0]);
        // The bar code passes from a 10 to its following 40s. ultimoProcessamento_ ends as the
        // last stored employer's date.
        codigoBarras = g.CodigoBarras;
        ultimoProcessamento_ = g.DataProcessamento;
        ok = g.SalvarProcessamento();
      } else if (tipo == "40") {
        TGuiaTrabalhador& g = *guiaTrabalhador_;
        g.Inicializar();
        PreencherTrabalhador(g, linha);
        g.CodigoBarras = codigoBarras;
        const TChaveVinculo chave(CampoInteiro(linha, 3, 1), CampoNumero(linha, 4, 14), CampoNumero(linha, 33, 11),
                                  CampoInteiro(linha, 52, 2), CampoData(linha, 44, 8));
        // Only links the statement actually moved from state 2 to state 3 (affected rows > 0)
        // enter processados and reach the tree callback.
        if (Sessao().ExecutarParametros(
                kProcessarVinculo, {P::Inteiro(chave.TipoInscricao), P::Inteiro(chave.Inscricao), P::Inteiro(chave.Pis),
                                    P::Inteiro(chave.Categoria), P::Data(chave.DataAdmissao())}) > 0)
          processados.push_back(chave);
      } else if (tipo == "42") {
        TGuiaTrabalhador& g = *guiaTrabalhador_;
        // Fills values into the guide object the preceding 40 initialized; the 40-then-42 order is
        // enforced by SeguinteValido.
        PreencherValores(g, linha);
        // The worker's row under the guide: updated, or inserted when the
        // guide holds none of its key.
        ok = g.SalvarSemConsulta();
      }
      if (!ok) CodigoErro = CodigoErroBanco;
      return ok;
    });
    // When a line fails, or when EncerrarCancelamento returns false, the load is undone before any
    // commit.
    if (!carregou || !EncerrarCancelamento()) {
      DesfazerCarga();
      return false;
    }
    PontoDeParada("guias-antes-de-gravar");
    Sessao().ConfirmarTransacao();
  } catch (const EBancoDados&) {
    DesfazerCarga();
    CodigoErro = CodigoErroBanco;
    return false;
  }
  // processados_ is published only after the commit, so the tree never shows links of a load that
  // was rolled back.
  carregado_ = true;
  processados_ = std::move(processados);
  if (AtualizarArvore && !processados_.empty()) AtualizarArvore(processados_);
  MarcarEtapa(EtapaConcluida(3));
  return true;
}

// ========================================================== generated file

void TArqRetornoGuia::AtualizarProtocolo(bool sucesso) {
  // Without an identifier there is no generated-file record to mark.
  if (identificador_.empty()) return;
  TProtocolo p(Sessao());
  p.Identificador = identificador_;
  // When the validity cannot be marked, no processing date is set either.
  if (!p.MarcarValidade(sucesso, DataNula)) return;
  // Only guides that were stored give the sent employers their processing date.
  if (sucesso && carregado_ && tipoGuia_ == 5 && ultimoProcessamento_ > 0) p.MarcarProcessamento(ultimoProcessamento_);
}

}  // namespace tuvo
