// Builds the delivered database from the files of the db/ folder: the schema
// script (tables, keys, generators) and one tab-separated file per reference
// table. Used by "init" and by the test template.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tuvo {

class TConexaoFb;
class TTransacaoFb;

class TEsquema {
 public:
  // Folder with schema.sql and ref/*.tsv: TUVO_DB_DIR when set, else the installed
  // share folder beside the executable (share/tuvo/db), else, for a program of the
  // build tree, the source tree's db/ (TInstalacao).
  static std::filesystem::path PastaPadrao();

  // Extra loading run inside the reference-data transaction (generated tables).
  using TCarga = std::function<void(TConexaoFb&, TTransacaoFb&)>;

  // Creates the database file (it must not exist) and fills it. The file is built
  // under a temporary name and renamed at the end, so a failure leaves no file.
  static void CriarBanco(const std::filesystem::path& arquivo, const std::filesystem::path& pastaDb,
                         const TCarga& cargaExtra = {});

  // Statements of a script: split at ";" ending a line, outside quotes and comments.
  static std::vector<std::string> ComandosDoScript(const std::string& script);

  // Loads one tab-separated file: first line the column names, then one row per
  // line; an empty field or \N is NULL; \t, \n and \\ escape a tab, a line break
  // and a backslash. Answers the rows loaded.
  static size_t CarregarTsv(TConexaoFb& con, TTransacaoFb& tra, const std::string& tabela,
                            const std::filesystem::path& arquivo);
  // Reads such a file: `colunas` gets the column names once, then `linha` each
  // row's values (nothing for NULL). Raises std::runtime_error for a file that
  // cannot be read or a row of another field count.
  static void LerTsv(const std::filesystem::path& arquivo,
                     const std::function<void(const std::vector<std::string>&)>& colunas,
                     const std::function<void(const std::vector<std::optional<std::string>>&)>& linha);
};

}  // namespace tuvo
