/*
 * Supplies the pieces every command shares: taking options out of the argument list, opening the
 * program folder and its database, and checking the output files a command will write. It also
 * holds the common refusal messages and the table of commands with their usage, help text and
 * handler. Options are erased from the vector as they are read, so whatever remains afterwards is
 * what a command treats as unexpected. Each refusing helper prints its reason on the error stream
 * and answers SaidaRecusado.
 */
#include "Cli.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "app/Global.h"
#include "app/Inicializacao.h"
#include "app/PastaPrograma.h"
#include "base/ArquivoSaida.h"
#include "flows/TextoCatalogo.h"
#include "ui/Progresso.h"

namespace tuvo::cli {

// Accepts both "--name VALUE" and "--name=VALUE" and takes the first occurrence in either form; a
// later repeat is left in args.
std::optional<std::string> TirarOpcao(std::vector<std::string>& args, const std::string& nome) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == nome) {
      // The separate form with nothing after it throws; LerEscopo, for one, turns that into its
      // usage message.
      if (i + 1 >= args.size()) throw std::runtime_error("Falta o valor de " + nome);
      // The next argument is taken as the value even when it looks like an option: "--out --yes"
      // gives "--yes".
      std::string v = args[i + 1];
      // Both the option and its value are erased, so the remaining arguments shift down by two.
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return v;
    }
    // An rfind at position 0 is a prefix test: "--employer=" matches and gives an empty value,
    // while "--employers" does not match.
    if (args[i].rfind(nome + "=", 0) == 0) {
      std::string v = args[i].substr(nome.size() + 1);
      args.erase(args.begin() + static_cast<long>(i));
      return v;
    }
  }
  // Absence is not an error; the caller decides whether the option was required.
  return std::nullopt;
}

// A flag matches only exactly, so "--yes=1" is not taken and stays behind as an unknown argument.
bool TirarChave(std::vector<std::string>& args, const std::string& nome) {
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i] == nome) {
      // Only the first occurrence is removed; a repeated flag is left in args.
      args.erase(args.begin() + static_cast<long>(i));
      return true;
    }
  return false;
}

bool AbrirPrograma(const TOpcoes& opcoes) {
  // Resolves the folder from the folder given in the options and the executable's path; the choice
  // between them belongs to TPastaPrograma.
  const auto pasta = TPastaPrograma::Resolver(opcoes.pasta, opcoes.executavel);
  // A database that does not open stops here, before any work folder is created, and this function
  // prints no reason of its own.
  if (!TInicializacao::AbrirBancoDados(pasta)) return false;
  // The outcome of creating the work folders is not checked.
  TInicializacao::CriarPastasTrabalho(pasta);
  // A command waiting for rows another copy of the program holds says so on the
  // error stream (a background run's progress display says it in its place).
  global::AvisarEsperaPorOutraCopia([](bool aguardando) {
    // Only the start of a wait prints; the end of it (false) prints nothing, and std::endl flushes
    // so the line shows while the command is blocked.
    if (aguardando) std::cerr << ui::TextoAguardandoOutraCopia << std::endl;
  });
  // True means the database is open and the wait notice is installed; AbrirArvore calls this
  // before building the tree.
  return true;
}

// Checks every output path before any is written and answers at the first refusal; absent paths
// (nullopt) are skipped, so an empty or all-absent list passes.
int RecusarSaidas(const std::vector<std::optional<std::filesystem::path>>& saidas, bool substituir) {
  std::vector<std::filesystem::path> vistas;
  for (const auto& saida : saidas) {
    if (!saida) continue;
    // Making the path absolute and lexically normal makes "out/../a.zip" and "a.zip" one file, but
    // symbolic links are not resolved, so two names reaching one file through a link still count
    // as different.
    const std::filesystem::path caminho = std::filesystem::absolute(*saida).lexically_normal();
    // Each path is checked for being given twice, then for TArquivoSaida's refusal, then for
    // already existing.
    if (std::find(vistas.begin(), vistas.end(), caminho) != vistas.end()) {
      std::cerr << "O arquivo " << caminho.string() << " foi dado duas vezes.\n";
      return SaidaRecusado;
    }
    vistas.push_back(caminho);
    if (auto motivo = TArquivoSaida::Recusa(caminho, true)) {
      std::cerr << *motivo << "\n";
      return SaidaRecusado;
    }
    // Without --yes (substituir false) an existing file is refused; with it, replacing the file is
    // left to the command.
    if (!substituir && std::filesystem::exists(caminho)) {
      std::cerr << "O arquivo " << caminho.string() << " já existe; use --yes para substituí-lo.\n";
      return SaidaRecusado;
    }
  }
  return SaidaOk;
}

int NadaParaMostrar(const std::string& codigo) {
  // The text is looked up by code in the catalog for the current session, so the wording comes
  // from the catalog, not from this function.
  std::cerr << TTextoCatalogo::Linha(global::SessaoAtual(), *global::Mensageiro, codigo) << "\n";
  return SaidaRecusado;
}

// Used when a delete question was not answered with --yes; the question's identifier is quoted in
// the message.
int ExclusaoNaoConfirmada(const std::string& pergunta) {
  std::cerr << "Nada foi excluído: a pergunta " << pergunta << " não foi respondida com --yes.\n";
  return SaidaRecusado;
}

// Built once, on the first call; each entry holds the command word, its usage line, its
// description and the function that runs the command.
const std::vector<TComando>& Comandos() {
  // The usage strings spell the employer and link syntax out literally rather than using
  // SintaxeEmpresa and SintaxeVinculo, so changing those constants does not change these lines.
  static const std::vector<TComando> comandos = {
      {"init", "init [--dir DIR]",
       "cria a pasta do programa: MELQ.ini, pastas de trabalho e o banco de dados BD/TUVO.FDB", ComandoInit},
      {"indexes", "indexes sample [--month AAAA-MM] | indexes import ARQUIVO",
       "substitui a edição de índices por uma edição de EXEMPLO (valores fictícios) do mês (padrão: o mês atual), "
       "ou pela do arquivo de índices do banco (ZIP com os oito arquivos e seus selos)",
       ComandoIndexes},
      {"import-payroll", "import-payroll ARQUIVO [--tsv]",
       "importa o arquivo de folha (TUVO.re); mostra as inconsistências quando o arquivo é recusado; --yes/--no "
       "respondem à solicitação de saldo (padrão: não)",
       ComandoImportPayroll},
      {"inconsistencies", "inconsistencies [--kind N] [--tsv]",
       "lista as inconsistências gravadas de um tipo de arquivo (1 folha, 2 saldo, 3 fechamento, 4 chave, 5 guias; "
       "padrão 1)",
       ComandoInconsistencies},
      {"calc", "calc --link TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA [--json]",
       "calcula as quatro parcelas de um vínculo para a data de pagamento do movimento aberto", ComandoCalc},
      {"tree", "tree", "mostra a árvore de empresas e trabalhadores com o estado de cada nó", ComandoTree},
      {"movement", "movement open DDMMAAAA | movement close --out ARQUIVO [--declare] [--json]",
       "abre o movimento com a data de recolhimento; fecha-o gerando o arquivo rescisório", ComandoMovement},
      {"mark", "mark (--all | --employer E | --link L)",
       "marca a participação no movimento (E = TIPO,INSCRICAO; L = TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA)",
       ComandoMark},
      {"unmark", "unmark (--all | --employer E | --link L)", "desmarca a participação no movimento", ComandoUnmark},
      {"withdraw", "withdraw (--all | --employer E | --link L)",
       "retira a participação de movimento fechado (pede confirmação: --yes)", ComandoWithdraw},
      {"files", "files list | files save IDENTIFICADOR --out ARQUIVO | files delete IDENTIFICADOR",
       "lista os arquivos gerados para envio (TSV: tipo, identificador, descrição, data de geração, nome, protocolo, "
       "válido, atendido), salva de novo um arquivo rescisório gerado ou exclui um arquivo com tudo o que ele levou "
       "(pede confirmação: --yes)",
       ComandoFiles},
      {"simulate", "simulate [--employer E | --link L] [--json]", "simula o cálculo dos vínculos participantes",
       ComandoSimulate},
      {"envelope", "envelope show ARQUIVO [--json] [--extract PASTA]",
       "mostra os campos do selo e os arquivos de um envelope e se cada um confere com o selo; --extract grava os "
       "arquivos que conferem na pasta",
       ComandoEnvelope},
      {"signature", "signature verify ARQUIVO [--trust-store PASTA]",
       "verifica a assinatura de um recibo de protocolo (CMS em base64) e mostra o conteúdo assinado; padrão da pasta "
       "de certificados: PASTA_CERTIFICADOS do MELQ.ini",
       ComandoSignature},
      {"sql", "sql \"SELECT ...\" [--write --yes]",
       "comando de suporte, fora das regras do sistema: executa um único SELECT no banco de dados da pasta do "
       "programa, numa transação somente de leitura; --write --yes executa qualquer comando, sem nenhuma validação",
       ComandoSql},
      {"version", "version", "mostra a versão do programa", ComandoVersion},
      {"help", "help [COMANDO]", "mostra os comandos, ou as opções e chaves de um comando", ComandoHelp},
      {"backup", "backup [ARQUIVO] [--yes]",
       "gera o backup do banco de dados (padrão: Backup/TUVO_db_AAAAMMDDHHMM.zip); --yes substitui um arquivo "
       "existente",
       ComandoBackup},
      {"restore", "restore ARQUIVO --yes [--no-revalidate]",
       "substitui todos os dados pelos do backup; --no-revalidate: um backup de outra versão não revalida os vínculos",
       ComandoRestore},
      {"consignees", "consignees update",
       "atualiza as instituições consignatárias com o arquivo do servidor da TORVI (confServer.txt)",
       ComandoConsignees},
      {"import-keys", "import-keys ARQUIVO [--tsv]",
       "importa o arquivo de ocorrência chave identificação do banco; mostra as inconsistências (tipo 4) quando o "
       "arquivo é recusado",
       ComandoImportKeys},
      {"import-processed", "import-processed ARQUIVO [--tsv]",
       "importa o arquivo de guias processadas do banco (ou a resposta de reenvio rejeitado); mostra as "
       "inconsistências (tipo 5) quando o arquivo é recusado",
       ComandoImportProcessed},
      {"import-balance", "import-balance ARQUIVO [--tsv]",
       "importa o arquivo de saldo rescisório do banco; lista os vínculos em movimento e, com --yes, grava as "
       "contas deles; mostra as inconsistências (tipo 2) quando a importação não termina com sucesso",
       ComandoImportBalance},
      {"balance-request",
       "balance-request (--all | --employer E... | --link L...) --out ARQUIVO.ZUT [--copy ARQUIVO.ZU]",
       "gera a solicitação de saldo rescisório das empresas (todos os trabalhadores) e vínculos indicados; mostra o "
       "identificador do arquivo; um arquivo existente só é substituído com --yes",
       ComandoBalanceRequest},
      {"resend-request",
       "resend-request --guide TIPO,INSCRICAO,DDMMAAAA,LINHA48 ... --out ARQUIVO.ZUT [--copy ARQUIVO.ZU]",
       "gera a solicitação de reenvio de guias processadas; mostra o identificador do arquivo; recusa com o código "
       "SP da primeira guia inválida",
       ComandoResendRequest},
      {"import-protocol", "import-protocol ARQUIVO [--trust-store PASTA]",
       "importa o recibo de protocolo assinado do banco e grava o protocolo no arquivo gerado; mostra o "
       "identificador, o protocolo, a data e as guias do arquivo",
       ComandoImportProtocol},
      {"report", "report NOME [seleção] [--order CHAVE] [--at \"DD/MM/AAAA HH:MM:SS\"] --pdf ARQUIVO",
       "grava um relatório em PDF (guide, receipt, inconsistencies, workers, companies, cadastral-changes, "
       "balance-occurrences) e mostra o número de páginas",
       ComandoReport},
      {"responsible", "responsible save CHAVE=VALOR...",
       "grava o responsável (type inscription name street district cep city uf ddd phone contact email); chaves "
       "omitidas mantêm o valor gravado; pede confirmação: --yes",
       ComandoResponsible},
      {"employer", "employer add CHAVE=VALOR... | employer update E CHAVE=VALOR... | employer delete E",
       "inclui, altera ou exclui uma empresa (type inscription name street district cep city uf ddd phone cnae fpas "
       "simples; E = TIPO,INSCRICAO); pede confirmação: --yes",
       ComandoEmployer},
      {"worker", "worker add E CHAVE=VALOR... | worker update L CHAVE=VALOR... | worker delete L",
       "inclui, altera ou exclui um trabalhador com seu vínculo e dados rescisórios (E = TIPO,INSCRICAO; L = "
       "TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA; datas DD/MM/AAAA; valores com \",\" ou \".\"); pede confirmação: --yes",
       ComandoWorker},
      {"complement",
       "complement add L --type 1|2|3 --competence MM/AAAA --remuneration VALOR | complement delete L --type N "
       "--competence MM/AAAA | complement list L",
       "inclui, exclui (pede confirmação: --yes) ou lista os complementos de saldo de um vínculo (L = "
       "TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA); a lista: TIPO, competência, remuneração e depósito",
       ComandoComplement},
      {"search", "search company (--name TEXTO | --cnpj N | --cei N) | search worker (--name TEXTO | --pis N)",
       "localiza empresas ou vínculos de trabalhadores como o Localizar da janela principal; TSV na ordem da grade",
       ComandoSearch},
      {"balances",
       "balances list [--employer TIPO,INSCRICAO] | balances delete (--employer TIPO,INSCRICAO | --link "
       "TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA) [--yes]",
       "consulta e exclui os saldos rescisórios carregados do banco (por empresa ou por conta)", ComandoBalances},
      {"keys", "keys list | keys delete IDENTIFICADOR [--line N] [--yes]",
       "consulta e exclui as ocorrências de chave de identificação importadas", ComandoKeys},
      {"guides",
       "guides list [--mode processed|payable|all] [--file IDENTIFICADOR] | guides workers CODIGO_BARRAS | guides "
       "delete CODIGO_BARRAS...",
       "consulta as guias (TSV: código de barras, tipo, inscrição, razão social, vencimento, valor, S quitada); os "
       "trabalhadores de uma guia (PIS, nome, admissão, categoria, valor); exclui guias (pede confirmação: --yes)",
       ComandoGuides},
  };
  // The same vector on every call, with the entries in the order written above.
  return comandos;
}

}  // namespace tuvo::cli
