// Shared pieces of the command-line program: the parsed options and the command
// table. Every command accepts --dir DIR (and --yes / --no, --out FILE) before or
// after its name; exit status 0 on success, 2 when the command ran but something was
// refused or flagged, 1 on an error.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::cli {

enum CodigoSaida : int { SaidaOk = 0, SaidaErro = 1, SaidaRecusado = 2, SaidaCancelado = 130 };

struct TOpcoes {
  std::string comando;
  std::vector<std::string> argumentos;  // everything after the command name but the global options
  std::optional<std::filesystem::path> pasta;
  std::optional<bool> resposta;  // --yes / --no
  // --out FILE, or the file argument of a command that takes one: what the file
  // choice answers (none: the choice is cancelled).
  std::optional<std::filesystem::path> arquivo;
  std::filesystem::path executavel;
};

// Value of "--name VALUE" among the arguments (removed when found).
std::optional<std::string> TirarOpcao(std::vector<std::string>& args, const std::string& nome);
// Whether "--name" is among the arguments (removed when found).
bool TirarChave(std::vector<std::string>& args, const std::string& nome);

// Opens the program folder's database as the desktop program does (MELQ.ini,
// session, process-wide dates, working folders). False when it failed; the
// message was already shown.
bool AbrirPrograma(const TOpcoes& opcoes);

// Looks at the files a command is about to write before it does anything: an
// existing file without --yes ("O arquivo ... já existe; use --yes para
// substituí-lo."), a symbolic link, a folder, a missing folder or one name given
// twice is refused with one line on the error stream and SaidaRecusado; none
// given (nullopt) is skipped. SaidaOk when every one can be written.
int RecusarSaidas(const std::vector<std::optional<std::filesystem::path>>& saidas, bool substituir);

// A listing with nothing to list, once the program is open: the catalogue's
// line for `codigo` ("ZU0087 - Nenhum registro encontrado para a consulta.") on
// the error stream; answers SaidaRecusado.
int NadaParaMostrar(const std::string& codigo);

// A delete whose question (`pergunta`, its code) was not answered yes: one
// line on the error stream saying nothing was deleted; answers SaidaRecusado.
int ExclusaoNaoConfirmada(const std::string& pergunta);

// The exit status of a job that was asked for an output beside its own answer
// (--pdf FILE): a requested output that failed makes it an error whatever the
// job answered, a cancel staying a cancel.
inline int SaidaComArquivoPedido(int saida, bool arquivoFalhou) {
  return arquivoFalhou && saida != SaidaCancelado ? SaidaErro : saida;
}

using TFuncao = int (*)(TOpcoes&);

struct TComando {
  const char* nome;
  const char* uso;
  const char* descricao;
  TFuncao funcao;
};

const std::vector<TComando>& Comandos();
// The command of that name; nullptr when there is none.
const TComando* AcharComando(std::string_view nome);

// An option a command accepts besides the general ones, with its one-line help.
struct TOpcaoComando {
  const char* nome;       // "--json"
  const char* valor;      // what follows it ("ARQUIVO"); nullptr for a flag
  const char* descricao;  // one line
};

// The options of a command: what its help lists and all it may be given.
const std::vector<TOpcaoComando>& OpcoesDoComando(std::string_view comando);
// The first argument that looks like an option ("--name" or "--name=value")
// and is not among the command's; a value following an option that takes one
// is not looked at.
std::optional<std::string> OpcaoDesconhecida(std::string_view comando, const std::vector<std::string>& args);
// Whether the arguments ask for the command's help ("--help" or "-h" standing
// as an option, not as the value of one).
bool PedeAjuda(std::string_view comando, const std::vector<std::string>& args);
// "help COMMAND" and "COMMAND --help": the usage, the description, every option
// and, for the data-entry commands, every KEY=VALUE key, one line each.
int AjudaDoComando(const TComando& comando);

// The commands, one function each.
int ComandoInit(TOpcoes& o);
int ComandoHelp(TOpcoes& o);
int ComandoVersion(TOpcoes& o);
int ComandoSql(TOpcoes& o);
int ComandoIndexes(TOpcoes& o);
int ComandoImportPayroll(TOpcoes& o);
int ComandoInconsistencies(TOpcoes& o);
int ComandoCalc(TOpcoes& o);
int ComandoTree(TOpcoes& o);
int ComandoMovement(TOpcoes& o);
int ComandoMark(TOpcoes& o);
int ComandoUnmark(TOpcoes& o);
int ComandoWithdraw(TOpcoes& o);
int ComandoSimulate(TOpcoes& o);
int ComandoEnvelope(TOpcoes& o);
int ComandoSignature(TOpcoes& o);
int ComandoFiles(TOpcoes& o);
int ComandoBackup(TOpcoes& o);
int ComandoRestore(TOpcoes& o);
int ComandoConsignees(TOpcoes& o);
int ComandoImportKeys(TOpcoes& o);
int ComandoImportProcessed(TOpcoes& o);
int ComandoImportBalance(TOpcoes& o);
int ComandoBalanceRequest(TOpcoes& o);
int ComandoResendRequest(TOpcoes& o);
int ComandoImportProtocol(TOpcoes& o);
int ComandoReport(TOpcoes& o);

// The inconsistency listing of a file kind written as PDF, as "report
// inconsistencies" writes it: the listing a yes to 990209 or FE0224 offers when
// the command was given --pdf FILE. False, the reason on the error stream, when
// nothing was written.
bool GravarInconsistenciasPdf(int tipoArquivo, const std::filesystem::path& arquivo);
int ComandoResponsible(TOpcoes& o);
int ComandoEmployer(TOpcoes& o);
int ComandoWorker(TOpcoes& o);
int ComandoComplement(TOpcoes& o);
int ComandoSearch(TOpcoes& o);
int ComandoBalances(TOpcoes& o);
int ComandoKeys(TOpcoes& o);
int ComandoGuides(TOpcoes& o);

}  // namespace tuvo::cli
