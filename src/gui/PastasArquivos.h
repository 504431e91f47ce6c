// Where the file dialogs open: the folder where the file is expected (the
// program folder's "Arquivos", "Arquivos/Guia Rescisoria", "Backup"), the user's
// documents for the PDFs (or the last folder a PDF went to), and never the
// process's working directory.
#pragma once

#include <filesystem>

namespace tuvo::gui {

class TPastasArquivos {
 public:
  // The folder a dialog opens in for the requested one (a relative one is taken
  // under the program folder): the folder itself when it exists, else its
  // nearest existing parent, else the user's documents.
  static std::filesystem::path Inicial(const std::filesystem::path& pedida);
  // The program folder's subfolder ("Arquivos"); empty without a program folder.
  static std::filesystem::path DoPrograma(const std::filesystem::path& relativa);
  // The user's documents folder, or the home folder when there is none.
  static std::filesystem::path Documentos();

  // Where a PDF is proposed: the last folder a PDF was exported to in this run,
  // else the user's documents.
  static std::filesystem::path Pdf();
  static void LembrarPdf(const std::filesystem::path& pasta);
};

}  // namespace tuvo::gui
