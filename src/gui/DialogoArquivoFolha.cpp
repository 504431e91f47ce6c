/*
 * Builds the file requests for the payroll import. The wizard's chooser and the main window's
 * chooser differ only in their title and filter texts, and both open in the program's "Arquivos"
 * folder. ArquivoAceito reuses Pedido, so the check and the two dialogs share the same accepted
 * name.
 */
#include "DialogoArquivoFolha.h"

#include "EscolhaArquivoQt.h"
#include "PastasArquivos.h"
#include "TextoQt.h"

namespace tuvo::gui {

ui::TPedidoArquivo TDialogoArquivoFolha::Pedido(const QString& titulo, const QString& descricao, const QString& pasta) {
  ui::TPedidoArquivo p;
  p.modo = ui::ModoArquivo::Abrir;
  p.titulo = titulo.toStdString();
  // The filter joins the description and the file name itself as its pattern, separated by "|".
  p.filtro = descricao.toStdString() + "|" + NomeArquivo;
  p.pasta = pasta.toStdString();
  p.nome = NomeArquivo;
  p.nomesAceitos = {NomeArquivo};
  return p;
}

bool TDialogoArquivoFolha::ArquivoAceito(const QString& caminho) {
  // The title, description and folder are left empty here, because only the name settings from
  // Pedido matter for this check.
  return Pedido({}, {}, {}).Aceita(caminho.toStdString());
}

namespace {
// The payroll file is expected in the program folder's "Arquivos".
QString PastaFolha() { return Q(TPastasArquivos::DoPrograma("Arquivos").string()); }
}  // namespace

std::optional<std::filesystem::path> TDialogoArquivoFolha::EscolherNoAssistente() {
  return TEscolhaArquivoQt::Atual().Escolher(Pedido(Q("Selecione o arquivo de folha de pagamento para importação"),
                                                    Q("Arquivo de importação de folha de pagamento"), PastaFolha()));
}

std::optional<std::filesystem::path> TDialogoArquivoFolha::EscolherNaPrincipal() {
  return TEscolhaArquivoQt::Atual().Escolher(
      Pedido(Q("Selecione o arquivo de TUVO para importação"), Q("Arquivo de importação TUVO"), PastaFolha()));
}

}  // namespace tuvo::gui
