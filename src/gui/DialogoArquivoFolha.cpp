#include "DialogoArquivoFolha.h"

#include "EscolhaArquivoQt.h"
#include "TextoQt.h"
#include "app/Global.h"

namespace tuvo::gui {

ui::TPedidoArquivo TDialogoArquivoFolha::Pedido(const QString& titulo, const QString& descricao, const QString& pasta) {
  ui::TPedidoArquivo p;
  p.modo = ui::ModoArquivo::Abrir;
  p.titulo = titulo.toStdString();
  p.filtro = descricao.toStdString() + "|" + NomeArquivo;
  p.pasta = pasta.toStdString();
  p.nome = NomeArquivo;
  p.nomesAceitos = {NomeArquivo};
  return p;
}

bool TDialogoArquivoFolha::ArquivoAceito(const QString& caminho) {
  return Pedido({}, {}, {}).Aceita(caminho.toStdString());
}

std::optional<std::filesystem::path> TDialogoArquivoFolha::EscolherNoAssistente() {
  const QString pasta =
      global::PastaPrograma.empty() ? QString() : QString::fromStdString((global::PastaPrograma / "Arquivos").string());
  return TEscolhaArquivoQt::Atual().Escolher(Pedido(Q("Selecione o arquivo de folha de pagamento para importação"),
                                                    Q("Arquivo de importação de folha de pagamento"), pasta));
}

std::optional<std::filesystem::path> TDialogoArquivoFolha::EscolherNaPrincipal() {
  return TEscolhaArquivoQt::Atual().Escolher(
      Pedido(Q("Selecione o arquivo de TUVO para importação"), Q("Arquivo de importação TUVO"), QString()));
}

}  // namespace tuvo::gui
