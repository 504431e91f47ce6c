/*
 * Applies the rules every shell uses for a TPedidoArquivo: it splits the filter text into entries,
 * adds the default extension to a saved name, and gives the first reason a chosen path is refused.
 * The file-system checks take an error_code, so a path that cannot be inspected counts as not an
 * existing file or folder instead of raising.
 */
#include "ui/EscolhaArquivo.h"

#include <algorithm>

#include "base/Texto.h"

namespace fs = std::filesystem;

namespace tuvo::ui {

namespace {

// {"a.txt", "b.txt"} gives "a.txt, b.txt".
std::string ListaNomes(const std::vector<std::string>& nomes) {
  std::string r;
  for (const auto& n : nomes) r += (r.empty() ? "" : ", ") + n;
  return r;
}

}  // namespace

std::vector<TFiltroArquivo> TPedidoArquivo::Filtros() const {
  std::vector<TFiltroArquivo> filtros;
  if (texto::Aparar(filtro).empty()) return filtros;
  const auto partes = texto::Dividir(filtro, '|');
  for (size_t i = 0; i + 1 < partes.size(); i += 2) {
    TFiltroArquivo f{texto::Aparar(partes[i]), {}};
    for (const auto& p : texto::Dividir(partes[i + 1], ';'))
      if (auto t = texto::Aparar(p); !t.empty()) f.padroes.push_back(t);
    if (!f.padroes.empty()) filtros.push_back(std::move(f));
  }
  return filtros;
}

fs::path TPedidoArquivo::Completar(const fs::path& caminho) const {
  // A path ending in a separator has an empty file name and is kept. With "zip", "recibo" becomes
  // "recibo.zip" and "recibo.txt" stays as it is.
  if (modo != ModoArquivo::Salvar || extensaoPadrao.empty() || caminho.filename().empty() || caminho.has_extension())
    return caminho;
  fs::path r = caminho;
  r += "." + extensaoPadrao;
  return r;
}

std::optional<std::string> TPedidoArquivo::Recusa(const fs::path& caminho) const {
  const bool abrir = modo == ModoArquivo::Abrir;
  const std::string nome = caminho.filename().string();
  std::error_code ec;

  std::string semNome = abrir ? "Selecione um arquivo." : "Informe o nome do arquivo.";
  if (nome.empty()) return semNome;

  // Only the file name is compared, ignoring case; when opening, an accepted name that is not an
  // existing file still gets the message that lists the names.
  if (!nomesAceitos.empty()) {
    const std::string textoNomes = nomesAceitos.size() == 1 ? "com o nome " + nomesAceitos.front()
                                                            : "com um destes nomes: " + ListaNomes(nomesAceitos);
    const std::string recusa = (abrir ? "Selecione um arquivo existente " : "Informe um arquivo ") + textoNomes + ".";
    const bool nomeAceito = std::any_of(nomesAceitos.begin(), nomesAceitos.end(),
                                        [&](const std::string& n) { return texto::IgualSemCaixa(n, nome); });
    if (!nomeAceito) return recusa;
    if (abrir && !fs::is_regular_file(caminho, ec)) return recusa;
  }

  if (abrir) {
    if (!fs::is_regular_file(caminho, ec)) return std::string("Selecione um arquivo existente.");
    return std::nullopt;
  }
  // The link is checked first because is_directory and is_regular_file follow links. A folder path
  // gets the same message as an empty name.
  if (fs::is_symlink(caminho, ec))
    return "O arquivo " + caminho.string() + " é um link simbólico: não é gravado através dele nem substituído.";
  if (fs::is_directory(caminho, ec)) return semNome;
  const fs::path pai = caminho.parent_path();
  // A bare name has no parent part and is not checked here.
  if (!pai.empty() && !fs::is_directory(pai, ec)) return "A pasta " + pai.string() + " não existe.";
  return std::nullopt;
}

}  // namespace tuvo::ui
