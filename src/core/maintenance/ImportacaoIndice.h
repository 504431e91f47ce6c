// The import of an index edition published by the bank: a ZIP archive of exactly
// eight entries, the data files "DIAUTIL", "GUIARESCISORIA", "SIMPLIFICADO" and
// "PRORATA" (INSERT statements of their tables, read by TLeitorInsercoes) and
// one seal file "<NAME>.001" for each, whose first line is the seal computed
// from its data file's stored modification time. Entries are read straight
// from the archive: nothing is extracted, no working folder is used. The four
// tables are replaced, and what follows a new edition applied
// (TNovaEdicaoIndices), in one transaction of the session: all or nothing.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "domain/EdicaoIndices.h"

namespace tuvo {

class TIbxUtils;

namespace ui {
class IProgresso;
}

class TImportacaoIndice {
 public:
  explicit TImportacaoIndice(TIbxUtils& sessao) : sessao_(sessao) {}

  // The data files, in the order they are loaded, and the table of each.
  struct TArquivoIndice {
    const char* nome;
    const char* tabela;
  };
  static const std::vector<TArquivoIndice>& Arquivos();

  // Imports the archive. True when the tables were replaced and committed; false
  // with CodigoErro "0192" and Detalhe (the archive's entries are not exactly
  // the eight names, a seal does not match, a data file has no row or a
  // statement is refused, the database failed, or the display's cancel came:
  // Cancelado) and every table as it was. The process-wide edition and payment
  // dates are read again after the commit or the rollback.
  bool Importar(const std::filesystem::path& arquivo, ui::IProgresso* progresso = nullptr);

  const std::string& CodigoErro() const { return codigoErro_; }
  const std::string& Detalhe() const { return detalhe_; }
  bool Cancelado() const { return cancelado_; }
  // The rows loaded into each table, in load order (after a success).
  const std::vector<std::pair<std::string, int64_t>>& Contagens() const { return contagens_; }
  // Openings of the movement removed by the new edition.
  int64_t AberturasRemovidas() const { return aberturas_; }

  // The seal of a data file modified at that local date and time: with the day,
  // month and two-digit year as d1..d6 and the hour and minute as t1..t4,
  // d4 * d3 * d1 + 2^d2 * 3^d5 * 5^d6 + t4 + 2^t3 * 3^t2 * 5^t3.
  static int64_t Selo(int dia, int mes, int ano, int hora, int minuto);
  // The seal of a stored modification time (read as local time).
  static int64_t Selo(std::time_t modificacao);
  // The seal as its file writes it: 13 digits.
  static std::string TextoSelo(int64_t selo);

 private:
  TIbxUtils& sessao_;
  std::string codigoErro_;
  std::string detalhe_;
  bool cancelado_ = false;
  std::vector<std::pair<std::string, int64_t>> contagens_;
  int64_t aberturas_ = 0;
};

}  // namespace tuvo
