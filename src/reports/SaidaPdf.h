// A report document written as PDF through QPdfWriter: into the exclusive
// temporary of a TArquivoSaida beside the target (Qt draws into its descriptor
// and never opens a path), renamed over it only when every page was written, so
// a failed or cancelled write leaves no partial file and an existing file as it
// was. The PDF follows the process umask; a link or a folder at the target is
// refused.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>

namespace tuvo::relatorios {

class TDocumentoRelatorio;

enum class ResultadoPdf { Gravado, Cancelado, Erro };

class TSaidaPdf {
 public:
  // Resolution of the writer: text and rules are vectors; this is the grid the
  // positions are rounded to.
  static constexpr int Resolucao = 1200;

  // Writes every page; `cancelar`, when given, is looked at before each page.
  // On Erro, `erro` says what failed.
  static ResultadoPdf Gravar(const TDocumentoRelatorio& documento, const std::filesystem::path& arquivo,
                             std::string& erro, const std::atomic<bool>* cancelar = nullptr);
};

}  // namespace tuvo::relatorios
