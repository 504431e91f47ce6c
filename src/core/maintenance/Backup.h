// The table dumper of the backup: writes the system version file "VERSAO.txt"
// and one file "<TABLE>.txt" per table, one INSERT statement per row (the line
// format of TLinhaInsercao), lines ending in CR LF, in the system's single-byte
// code page (Windows-1252). Made for the whole table list of a backup, or for one
// table and a row filter: the rescission file carries the employer-level guides
// of the file being generated in this form.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tuvo {

class TIbxUtils;

class TBackup {
 public:
  // The tables of a backup, in the order a restore inserts them (it deletes in
  // the reverse order).
  static const std::vector<std::string>& TabelasSistema();

  // The whole list, every row.
  explicit TBackup(TIbxUtils& sessao);
  // One table, only the rows matching `filtro`: a condition over that table
  // without "WHERE" ("NU_IDENTIFICADOR_ARQUIVO = '...'"); empty means every row.
  TBackup(TIbxUtils& sessao, std::string tabela, std::string filtro);

  const std::vector<std::string>& Tabelas() const { return tabelas_; }

  // Writes "VERSAO.txt" (one line: the system version text with its date,
  // TUtilitarios::VersaoSistema) and the file of each table into `pasta`,
  // replacing files of the same names. Computed, blob and array columns are left
  // out. The rows are read through the session's transaction when one is open
  // (the caller's uncommitted rows are seen), else through a transaction of the
  // dump's own. A table that fails does not stop the next one. False, with
  // MensagemErro, when the folder does not exist ("Diretório não exite."), the
  // version file cannot be written, or some table could not be read or written.
  bool Despejar(const std::filesystem::path& pasta);

  // The text of the first failure of the last Despejar; empty after a success.
  const std::string& MensagemErro() const { return erros_.empty() ? semErro_ : erros_.front(); }
  // Every failure of the last Despejar, in order.
  const std::vector<std::string>& Erros() const { return erros_; }

  static constexpr const char* ArquivoVersao = "VERSAO.txt";
  // "<TABLE>.txt".
  static std::string ArquivoTabela(const std::string& tabela) { return tabela + ".txt"; }

 private:
  TIbxUtils& sessao_;
  std::vector<std::string> tabelas_;
  std::string filtro_;
  std::vector<std::string> erros_;
  std::string semErro_;
};

}  // namespace tuvo
