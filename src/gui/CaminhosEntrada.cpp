/*
 * Implements the first-run wizard's paths, each registered against its OpcaoEntrada by Registrar.
 * Each returns true only when the wizard may close: after a restore leaves an employer, after a
 * successful payroll import, or after the responsible is inserted.
 */
#include "CaminhosEntrada.h"

#include <QLayout>
#include <QPushButton>

#include "DialogoArquivoFolha.h"
#include "Entrada.h"
#include "ImportacaoFolha.h"
#include "Principal.h"
#include "Responsavel.h"
#include "RestaurarBackup.h"
#include "app/Global.h"
#include "domain/ListasCadastro.h"
#include "domain/Responsavel.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

void TCaminhosEntrada::Registrar(TfrmEntrada& entrada) {
  entrada.DefinirCaminho(OpcaoEntrada::ImportarFolha, &TCaminhosEntrada::ImportarFolha);
  entrada.DefinirCaminho(OpcaoEntrada::CadastrarResponsavel, &TCaminhosEntrada::CadastrarResponsavel);
  entrada.DefinirCaminho(OpcaoEntrada::RestaurarBackup, &TCaminhosEntrada::RestaurarBackup);
}

bool TCaminhosEntrada::RestaurarBackup(TfrmEntrada& entrada) {
  try {
    // Exceptions are swallowed; the result depends only on whether an employer exists afterwards.
    TfrmRestaurarBackup::Exibir(nullptr, &entrada);
  } catch (const std::exception&) {
    // A failed restore leaves the wizard as it was; it closes only on an employer.
  }
  return TListasCadastro::ExisteEmpresa(global::SessaoAtual());
}

bool TCaminhosEntrada::ImportarFolha(TfrmEntrada& entrada) {
  const auto arquivo = TDialogoArquivoFolha::EscolherNoAssistente();
  if (!arquivo) return false;
  // The import reports into a main window that is never shown.
  TfrmPrincipal principal;
  return TImportacaoFolha::Importar(*arquivo, principal, &entrada);
}

bool TCaminhosEntrada::CadastrarResponsavel(TfrmEntrada& entrada) {
  QWidget* painel = entrada.PainelResponsavel();
  // The form is created on the first press and found again among the panel's children on later
  // presses.
  auto* form = painel->findChild<TfrmResponsavel*>();
  if (!form) {
    form = new TfrmResponsavel(painel);
    painel->layout()->addWidget(form);
    // The wizard's own buttons drive the form.
    for (QPushButton* b : {form->BotaoAlterar(), form->BotaoExcluir(), form->BotaoSalvar(), form->BotaoCancelar(),
                           form->BotaoNovaEmpresa()})
      b->hide();
    form->DefinirEntidade(std::make_unique<TResponsavel>(global::SessaoAtual()));
    form->CarregarListas(global::SessaoAtual());
  }
  // The first press only shows the panel and readies a new record, returning false so the wizard
  // stays open.
  if (!entrada.PainelResponsavelVisivel()) {
    entrada.ExibirPainelResponsavel(true);
    form->PrepararInclusao();
    return false;
  }
  // Invalid data or a "no" to the confirmation returns false and leaves the form as it is.
  if (!form->ObterDados()) return false;
  if (global::MensagensAtuais().ExibirMensagemSimples("000035", ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoSim,
                                                      ui::BotoesSimNao) != ui::ResultadoSim)
    return false;
  return form->IncluirResponsavel();
}

}  // namespace tuvo::gui
