/*
 * Builds each report over the current session, stamped with TEmissao::Agora, and passes its
 * SituacaoRelatorio to Mostrar. Mostrar either opens the preview or shows the empty-data or
 * database-error message. Every opener follows the same order: construct the report, call Montar
 * inside a scope holding TCursorEspera, then call Mostrar, so the hourglass is gone before any
 * preview or message. Registrar binds these openers to the main window's commands, each flow
 * capturing the window as the parent pointer.
 */
#include "AberturaRelatorios.h"

#include <utility>

#include "ArvoreWidget.h"
#include "Comandos.h"
#include "CursorEspera.h"
#include "Principal.h"
#include "QReportPreview.h"
#include "app/Global.h"
#include "domain/Vinculo.h"
#include "records/GuiaTrabalhador.h"
#include "reports/Emissao.h"
#include "reports/REL_Padrao_Recolhimento.h"
#include "reports/RelAlteracaoCadastral.h"
#include "reports/RelEmpresas.h"
#include "reports/RelInconsistencia.h"
#include "reports/RelInconsistenciaFechamento.h"
#include "reports/RelOcorrenciaSaldo.h"
#include "tree/Arvore.h"
#include "tree/RecArvore.h"
#include "ui/CodigosErro.h"

namespace tuvo::gui {

bool TAberturaRelatorios::Mostrar(SituacaoRelatorio situacao, TRelatorio& relatorio, QWidget* pai,
                                  const std::string& codigoVazio) {
  switch (situacao) {
    case SituacaoRelatorio::SemDados:
      // SemDados shows the caller's code with the Informacao type; the default is RE0086.
      global::MensagensAtuais().ExibirMensagemSimples(codigoVazio, ui::TipoMensagem::Informacao);
      return false;
    case SituacaoRelatorio::ErroBanco:
      // ErroBanco always shows CodigoErroBanco, whatever codigoVazio was.
      global::MensagensAtuais().ExibirMensagemSimples(CodigoErroBanco);
      return false;
    case SituacaoRelatorio::Pronto:
      break;
  }
  // The report is moved into the preview, so the caller's TRelatorio must not be relied on after a
  // true answer.
  TQReportPreview::Visualizar(std::move(relatorio), pai);
  return true;
}

bool TAberturaRelatorios::NadaEscolhido() {
  global::MensagensAtuais().ExibirMensagemSimples("RE0290", ui::TipoMensagem::Aviso);
  return false;
}

bool TAberturaRelatorios::Inconsistencias(int tipoArquivo, QWidget* pai) {
  TRelInconsistencia rel(global::SessaoAtual());
  // `s` is assigned only inside the scoped block; every path there sets it before Mostrar reads
  // it.
  SituacaoRelatorio s;
  {
    TCursorEspera espera;
    // The emission time is taken from the session while the report is built, under the hourglass.
    s = rel.Montar(tipoArquivo, TEmissao::Agora(global::SessaoAtual()));
  }
  return Mostrar(s, rel.Relatorio(), pai);
}

bool TAberturaRelatorios::InconsistenciasFechamento(QWidget* pai) {
  TRelInconsistenciaFechamento rel(global::SessaoAtual());
  SituacaoRelatorio s;
  {
    TCursorEspera espera;
    s = rel.Montar(TEmissao::Agora(global::SessaoAtual()));
  }
  return Mostrar(s, rel.Relatorio(), pai);
}

bool TAberturaRelatorios::Empresas(QWidget* pai) {
  TRelEmpresas rel(global::SessaoAtual());
  SituacaoRelatorio s;
  {
    TCursorEspera espera;
    s = rel.Montar(TEmissao::Agora(global::SessaoAtual()));
  }
  return Mostrar(s, rel.Relatorio(), pai);
}

bool TAberturaRelatorios::AlteracoesCadastrais(QWidget* pai) {
  TRelAlteracaoCadastral rel(global::SessaoAtual());
  SituacaoRelatorio s;
  {
    TCursorEspera espera;
    s = rel.Montar(TEmissao::Agora(global::SessaoAtual()));
  }
  return Mostrar(s, rel.Relatorio(), pai);
}

bool TAberturaRelatorios::OcorrenciasSaldo(const std::optional<TChaveVinculo>& vinculo, QWidget* pai) {
  TRelOcorrenciaSaldo rel(global::SessaoAtual());
  SituacaoRelatorio s;
  {
    TCursorEspera espera;
    s = rel.Montar(vinculo, TEmissao::Agora(global::SessaoAtual()));
  }
  // A given link shows 400419 when empty, the whole listing RE0086; for example, the
  // OcorrenciaSaldo command passes nullopt and so gets RE0086.
  return Mostrar(s, rel.Relatorio(), pai, vinculo ? "400419" : "RE0086");
}

bool TAberturaRelatorios::GuiaProcessada(const TChaveVinculo& vinculo, QWidget* pai) {
  TIbxUtils& sessao = global::SessaoAtual();
  TGuiaTrabalhador registro(sessao);
  // The copies below go into the record itself through this reference, before any load.
  TVinculo& v = registro.Vinculo();
  v.TipoInscricao = vinculo.TipoInscricao;
  v.Inscricao = vinculo.Inscricao;
  v.Pis = vinculo.Pis;
  v.Categoria = vinculo.Categoria;
  // Unlike the other fields, the admission date is read through an accessor of the key.
  v.DataAdmissao = vinculo.DataAdmissao();
  TREL_Padrao_Recolhimento rel(sessao);
  SituacaoRelatorio s;
  {
    TCursorEspera espera;
    // Only a loaded settled guide is laid out. A failed load with an empty CodigoErro counts as no
    // data (FE0434), and with any code as a database error.
    if (registro.CarregarGuiaQuitada())
      s = rel.Montar(registro, TEmissao::Agora(sessao));
    else
      s = registro.CodigoErro.empty() ? SituacaoRelatorio::SemDados : SituacaoRelatorio::ErroBanco;
  }
  return Mostrar(s, rel.Relatorio(), pai, "FE0434");
}

void TAberturaRelatorios::Registrar(TfrmPrincipal& principal) {
  using C = Comando;
  QWidget* pai = &principal;
  // Each inconsistency command passes its file kind to the same listing: 1, 2 and 5 here.
  principal.DefinirFluxo(C::InconsistenciaFolha, [pai] { Inconsistencias(1, pai); });
  principal.DefinirFluxo(C::InconsistenciaSaldo, [pai] { Inconsistencias(2, pai); });
  principal.DefinirFluxo(C::InconsistenciaGuias, [pai] { Inconsistencias(5, pai); });
  principal.DefinirFluxo(C::InconsistenciaFechamento, [pai] { InconsistenciasFechamento(pai); });
  principal.DefinirFluxo(C::RelatorioEmpresa, [pai] { Empresas(pai); });
  principal.DefinirFluxo(C::RelatorioAlteracaoCadastral, [pai] { AlteracoesCadastrais(pai); });
  // The menu's balance occurrences pass nullopt, the listing of every company.
  principal.DefinirFluxo(C::OcorrenciaSaldo, [pai] { OcorrenciasSaldo(std::nullopt, pai); });
  principal.DefinirFluxo(C::ImprimirGuiaProcessada, [&principal] {
    // The guide command acts only on a selected tree record that is a worker; with no selection or
    // another kind of record it does nothing.
    const TRecArvore* r = TfrmPrincipal::Modelo().Registro(principal.Arvore()->Selecionado());
    if (r && r->Trabalhador()) GuiaProcessada(r->Chave, &principal);
  });
}

}  // namespace tuvo::gui
