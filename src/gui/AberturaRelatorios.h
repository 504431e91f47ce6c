// The report openers of the desktop program: each lays out its report, shows it
// in the preview, or shows its message when there is nothing to print ("RE0086")
// or the database failed ("0144"). Registers the main window's report commands.
#pragma once

#include <optional>
#include <string>

#include "domain/ChaveVinculo.h"
#include "reports/Relatorio.h"
#include "reports/SituacaoRelatorio.h"

class QWidget;

namespace tuvo::gui {

class TfrmPrincipal;

class TAberturaRelatorios {
 public:
  // The preview of a built report, or the message of its situation. Answers
  // whether the preview was shown.
  static bool Mostrar(SituacaoRelatorio situacao, TRelatorio& relatorio, QWidget* pai,
                      const std::string& codigoVazio = "RE0086");
  // "Imprimir" with nothing chosen in a selection window: says so ("RE0290",
  // "Nenhum registro selecionado.") instead of doing nothing. Answers false.
  static bool NadaEscolhido();
  // The load inconsistency listing of a file kind (1, 2, 4, 5).
  static bool Inconsistencias(int tipoArquivo, QWidget* pai);
  // The closing's inconsistency listing.
  static bool InconsistenciasFechamento(QWidget* pai);
  static bool Empresas(QWidget* pai);
  static bool AlteracoesCadastrais(QWidget* pai);
  // The balance occurrences of every company, or of one link (the worker
  // form's button, whose own "400419" tells a link without any).
  static bool OcorrenciasSaldo(const std::optional<TChaveVinculo>& vinculo, QWidget* pai);
  // The receipt of the link's settled guide; "FE0434" when it has none.
  static bool GuiaProcessada(const TChaveVinculo& vinculo, QWidget* pai);
  // The Relatórios entries of the main window whose listing exists.
  static void Registrar(TfrmPrincipal& principal);
};

}  // namespace tuvo::gui
