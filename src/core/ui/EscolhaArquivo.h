// The port through which business code asks the user for a file to open or a
// place to save one. The desktop program shows a file dialog, the command line
// takes the path from its arguments, the tests answer from a script. The request
// carries its own acceptance rule, so every shell refuses the same choices.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tuvo::ui {

enum class ModoArquivo { Abrir, Salvar };

// One entry of a filter: "Arquivo Rescisório" with the patterns {"*.ZUT"}.
struct TFiltroArquivo {
  std::string descricao;
  std::vector<std::string> padroes;
};

struct TPedidoArquivo {
  ModoArquivo modo = ModoArquivo::Abrir;
  std::string titulo;
  // Description and patterns separated by "|", several entries one after the
  // other ("Arquivos Zip|*.zip|Todos|*.*"); the patterns of one entry separated
  // by ";". Empty: every file.
  std::string filtro;
  // Where the dialog opens: an absolute folder, or one relative to the program
  // folder ("Arquivos/Guia Rescisoria"), which the shell resolves; empty leaves
  // it to the shell.
  std::filesystem::path pasta;
  // Name proposed in the name box (no folder).
  std::string nome;
  // Added (with its ".") to a name saved without an extension: "zip". Empty: none.
  std::string extensaoPadrao;
  // The only names accepted, compared ignoring case; empty accepts any name.
  std::vector<std::string> nomesAceitos;

  // The entries of the filter, in order; an entry without patterns is dropped.
  std::vector<TFiltroArquivo> Filtros() const;

  // The path a shell answers for what the user gave: a saved name without an
  // extension gets the default one; anything else is kept.
  std::filesystem::path Completar(const std::filesystem::path& caminho) const;

  // Why a chosen path cannot be taken, or nothing when it can. Refused: an empty
  // name; a name not in nomesAceitos (when there is a list); when opening, a
  // path that is not an existing file; when saving, a symbolic link, a path
  // that is a folder or whose folder does not exist.
  std::optional<std::string> Recusa(const std::filesystem::path& caminho) const;
  bool Aceita(const std::filesystem::path& caminho) const { return !Recusa(caminho); }
};

class IEscolhaArquivo {
 public:
  virtual ~IEscolhaArquivo() = default;
  // The full path chosen, one the request accepts; nothing when the user
  // cancelled (or, on the command line, gave no path or one that is refused).
  virtual std::optional<std::filesystem::path> Escolher(const TPedidoArquivo& pedido) = 0;
};

}  // namespace tuvo::ui
