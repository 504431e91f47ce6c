// The backup of the database and its restore. The dump writes the system
// version file "VERSAO.txt" and one file "<TABLE>.txt" per table, one INSERT
// statement per row (the line format of TLinhaInsercao), lines ending in CR LF,
// in the system's single-byte code page (Windows-1252). Made for the whole table
// list of a backup, or for one table and a row filter: the rescission file
// carries the employer-level guides of the file being generated in this form.
//
// The backup archive (TArquivoZip, encrypted) holds "VERSAO.txt" and the 24
// table files. A restore reads them straight from the archive with
// TLeitorInsercoes and replaces every row of the 24 tables in one transaction of
// the session: it either commits whole or leaves the database as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "maintenance/LeitorInsercoes.h"

namespace tuvo {

class TArquivoZip;
class TIbxUtils;

namespace ui {
class IProgresso;
}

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

  // The columns a dump writes of the table (computed, blob and array columns
  // left out), upper case, in the table's order. Raises when the table does not
  // exist.
  static std::vector<std::string> ColunasArmazenadas(TIbxUtils& sessao, const std::string& tabela);

  // Asked between rows (every few hundred) and between tables of a dump or a
  // restore; answering false stops it (the user cancelled).
  std::function<bool()> Continuar;

  // Writes "VERSAO.txt" (one line: the system version text with its date,
  // TUtilitarios::VersaoSistema) and the file of each table into `pasta`,
  // replacing files of the same names. Computed, blob and array columns are left
  // out. Every table is read in one transaction, row by row as the engine
  // delivers it (nothing held): the session's transaction when one is open (the
  // caller's uncommitted rows are seen), else a snapshot transaction of the
  // dump's own. A table that fails does not stop the next one. False, with
  // MensagemErro, when the folder does not exist ("Diretório não exite."), the
  // version file cannot be written, some table could not be read or written, or
  // Continuar stopped it ("Operação cancelada.").
  bool Despejar(const std::filesystem::path& pasta);

  // The backup archive: the dump of the whole list, packed into a new archive at
  // `arquivo` (mode 0600: it holds everyone's data; an existing file is
  // replaced) only when every table was dumped. False, with MensagemErro, when
  // something failed or was stopped, or `arquivo` is a link or a folder: no
  // archive is made and what was at `arquivo` stays as it was.
  bool Gerar(const std::filesystem::path& arquivo);

  // "TUVO_db_<yyyymmddhhnn>.zip" with the database server's current time: the
  // archive's default name.
  static std::string NomePadrao(TIbxUtils& sessao);

  // The rows of each table in the last Despejar, Gerar or Restaurar, in list
  // order (the tables reached).
  const std::vector<std::pair<std::string, int64_t>>& Contagens() const { return contagens_; }

  // The version of a backup archive, from the first line of its "VERSAO.txt".
  struct TVersao {
    std::string texto;         // the line, trimmed
    bool mesmaVersao = false;  // made by this version of the system
  };
  // Raises ERecusaBackup when the archive has no "VERSAO.txt" or it cannot be
  // read.
  TVersao LerVersao(const TArquivoZip& arquivo);

  // Replaces the rows of every table of the list by those of the archive, in one
  // transaction of the session (opened here; nothing else may be open): checks
  // the entries (the version file and each table's file exactly once, nothing
  // else; the consignee table's file may lack in a backup older than 3.3.15,
  // whose rows are then not restored), deletes every row from the last table to
  // the first, inserts each table's rows in list order, each statement through
  // a prepared INSERT with its values bound as texts, checks each table's
  // columns against those its statements name (a column of the database that
  // the backup lacks: EstruturaAlterada), moves the inconsistency and
  // identification-file sequences past the restored keys, then, for a backup of
  // another version, either validates every link again recording closing
  // inconsistencies (`revalidar`) or marks every link for validation and takes
  // the participating ones out of the movement; finally the post-import reset
  // and no link consigned, the consignee contracts emptied. Commits and answers
  // true; on any failure or a stop rolls back and answers false with
  // MensagemErro (the entry, line and reason of a refused statement).
  bool Restaurar(const TArquivoZip& arquivo, bool revalidar, ui::IProgresso* progresso = nullptr);

  // A table of the database has a column the backup's statements lack (990479).
  bool EstruturaAlterada() const { return estruturaAlterada_; }
  // The restore failed because another copy of the program holds or changed
  // rows it must replace (its wait for them ran out): nothing changed.
  bool Concorrencia() const { return concorrencia_; }
  // The backup held two open movements or two responsibles (made before the
  // database kept them single): the restore kept one of each (the first open
  // movement; the responsible it names, else the first "R", else the first
  // "A"; the other responsibles stay employers, "A" to "E", or go, "R"), and
  // the open movement names the responsible kept.
  bool Reconciliou() const { return reconciliou_; }
  // The revalidation of the last Restaurar recorded inconsistencies (990478).
  bool InconsistenciasEncontradas() const { return inconsistencias_; }
  // The restore was stopped by Continuar or the display's cancel.
  bool Cancelado() const { return cancelado_; }

  // The text of the first failure of the last operation; empty after a success.
  const std::string& MensagemErro() const { return erros_.empty() ? semErro_ : erros_.front(); }
  // Every failure of the last operation, in order.
  const std::vector<std::string>& Erros() const { return erros_; }

  static constexpr const char* ArquivoVersao = "VERSAO.txt";
  // The version whose backups count as made by this system (with the same
  // version text).
  static constexpr const char* VersaoAtual = "3.3.15";
  // Backups of a version below this one carry no consignee contracts.
  static constexpr int VersaoConsignados = 3315;
  // "<TABLE>.txt".
  static std::string ArquivoTabela(const std::string& tabela) { return tabela + ".txt"; }

 private:
  bool DeveParar() const { return Continuar && !Continuar(); }
  void RestaurarNaTransacao(const TArquivoZip& arquivo, const TVersao& versao, bool revalidar,
                            ui::IProgresso* progresso);
  // The tables whose rows the database keeps single (see Reconciliou).
  static constexpr const char* kTabelaEmpresa = "ZQMTBG02_EMPRESA";
  static constexpr const char* kTabelaAbertura = "ZQMTBG01_ABERTURA_RECOLHIMENTO";
  void UnificarResponsavel(std::vector<TInsercao>& linhas, const TArquivoZip& arquivo);
  void UnificarAbertura(std::vector<TInsercao>& linhas);
  // One statement of a backup's table run as TLeitorInsercoes::Executar runs it.
  void Inserir(const std::string& entrada, const std::string& tabela, const TInsercao& ins);

  TIbxUtils& sessao_;
  std::vector<std::string> tabelas_;
  std::string filtro_;
  std::vector<std::string> erros_;
  std::string semErro_;
  std::vector<std::pair<std::string, int64_t>> contagens_;
  bool estruturaAlterada_ = false;
  bool concorrencia_ = false;
  bool reconciliou_ = false;
  std::vector<TInsercao> aberturas_;
  std::optional<std::pair<int, int64_t>> responsavelEscolhido_;
  bool inconsistencias_ = false;
  bool cancelado_ = false;
};

// A backup archive refused before or during its restore; the text says why.
class ERecusaBackup : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tuvo
