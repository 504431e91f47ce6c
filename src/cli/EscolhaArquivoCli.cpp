/*
 * Answers a file request from the path given on the command line; no path cancels the choice. The
 * path is made absolute (kept as given if that fails) and completed by the request. It is refused
 * if the request rejects it or if, when saving without --yes, the file already exists.
 */
#include "EscolhaArquivoCli.h"

namespace tuvo::cli {

std::optional<std::filesystem::path> TEscolhaArquivoCli::Escolher(const ui::TPedidoArquivo& pedido) {
  const std::string titulo = "[" + (pedido.titulo.empty() ? std::string("Arquivo") : pedido.titulo) + "] ";
  if (!caminho_ || caminho_->empty()) {
    erros_ << titulo << "Nenhum arquivo informado (use --out ARQUIVO): operação cancelada.\n";
    erros_.flush();
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::path caminho = std::filesystem::absolute(*caminho_, ec);
  if (ec) caminho = *caminho_;
  caminho = pedido.Completar(caminho);
  auto recusa = pedido.Recusa(caminho);
  if (!recusa && pedido.modo == ui::ModoArquivo::Salvar && !substituir_ && std::filesystem::exists(caminho, ec))
    recusa = "O arquivo já existe; use --yes para substituí-lo.";
  if (recusa) {
    erros_ << titulo << caminho.string() << ": " << *recusa << "\n";
    erros_.flush();
    return std::nullopt;
  }
  return caminho;
}

}  // namespace tuvo::cli
