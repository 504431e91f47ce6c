// Each command's own help and the options it accepts: one table, which the help
// lists and the program holds every typed option against before the command
// runs (an option not in it is named in the error).
#include <algorithm>
#include <iostream>
#include <map>

#include "CadastroCli.h"
#include "Cli.h"

namespace tuvo::cli {

namespace {

using TOpcoes_ = std::vector<TOpcaoComando>;

// Keyed by command name. std::less<> lets find take a string_view without building a std::string.
// A command with an empty list accepts none of its own options.
const std::map<std::string, TOpcoes_, std::less<>>& Tabela() {
  // These scope options are shared by mark, unmark, withdraw and balance-request.
  static const TOpcoes_ escopo = {
      {"--all", nullptr, "todos os vínculos"},
      {"--employer", "TIPO,INSCRICAO", "os vínculos de uma empresa"},
      {"--link", "TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA", "um vínculo"},
  };
  // base is taken by value, so appending extra options leaves escopo itself unchanged.
  auto com = [](TOpcoes_ base, std::initializer_list<TOpcaoComando> mais) {
    base.insert(base.end(), mais);
    return base;
  };
  static const std::map<std::string, TOpcoes_, std::less<>> tabela = {
      {"init", {}},
      {"indexes", {{"--month", "AAAA-MM", "mês da edição de exemplo (padrão: o mês atual)"}}},
      {"import-payroll",
       {{"--tsv", nullptr, "inconsistências de um arquivo recusado em TSV"},
        {"--request-out", "ARQUIVO.ZUT", "onde gravar a solicitação de saldo aceita com --yes"},
        {"--pdf", "ARQUIVO", "grava também em PDF a listagem de inconsistências aceita com --yes"}}},
      {"inconsistencies",
       {{"--kind", "N", "tipo de arquivo: 1 folha, 2 saldo, 3 fechamento, 4 chave, 5 guias (padrão 1)"},
        {"--tsv", nullptr, "uma linha TSV por inconsistência"}}},
      {"calc",
       {{"--link", "TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA", "o vínculo calculado"},
        {"--json", nullptr, "resultado em JSON"}}},
      {"tree", {}},
      {"movement",
       {{"--declare", nullptr, "fecha com a declaração de responsabilidade"},
        {"--json", nullptr, "resultado do fechamento em JSON"}}},
      {"mark", com(escopo, {{"--pdf", "ARQUIVO", "grava também em PDF a listagem de inconsistências oferecida"}})},
      {"unmark", escopo},
      {"withdraw", escopo},
      {"files", {}},
      {"simulate",
       {{"--employer", "TIPO,INSCRICAO", "só os vínculos de uma empresa"},
        {"--link", "TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA", "só um vínculo"},
        {"--json", nullptr, "resultado em JSON"}}},
      {"envelope",
       {{"--json", nullptr, "resultado em JSON"},
        {"--extract", "PASTA", "grava na pasta os arquivos que conferem com o selo"}}},
      {"signature", {{"--trust-store", "PASTA", "pasta de certificados confiáveis"}}},
      {"sql", {{"--write", nullptr, "executa qualquer comando (com --yes), sem nenhuma validação"}}},
      {"version", {}},
      {"help", {}},
      {"backup", {}},
      {"restore", {{"--no-revalidate", nullptr, "um backup de outra versão não revalida os vínculos"}}},
      {"consignees", {}},
      {"import-keys", {{"--tsv", nullptr, "inconsistências de um arquivo recusado em TSV"}}},
      {"import-processed", {{"--tsv", nullptr, "inconsistências de um arquivo recusado em TSV"}}},
      {"import-balance", {{"--tsv", nullptr, "inconsistências em TSV"}}},
      {"balance-request", com(escopo, {{"--copy", "ARQUIVO.ZU", "grava também uma cópia do arquivo sem envelope"}})},
      {"resend-request",
       {{"--guide", "TIPO,INSCRICAO,DDMMAAAA,LINHA48", "uma guia a reenviar (a linha digitável com ou sem máscara)"},
        {"--copy", "ARQUIVO.ZU", "grava também uma cópia do arquivo sem envelope"}}},
      {"import-protocol", {{"--trust-store", "PASTA", "pasta de certificados confiáveis"}}},
      {"report",
       {{"--pdf", "ARQUIVO", "o PDF a gravar"},
        {"--order", "CHAVE", "ordenação do relatório (CHAVE[:asc|:desc])"},
        {"--at", "\"DD/MM/AAAA HH:MM:SS\"", "momento de emissão impresso"},
        {"--all", nullptr, "workers: todas as empresas"},
        {"--barcode", "LINHA", "guide, receipt: a guia (linha digitável com ou sem máscara)"},
        {"--file", "IDENTIFICADOR", "guide, sent-file, key-occurrences: o arquivo"},
        {"--worker", "PIS,DDMMAAAA,CAT", "receipt: um trabalhador da guia"},
        {"--link", "TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA", "receipt, worker-balance, balance-occurrences: o vínculo"},
        {"--kind", "N", "inconsistencies: o tipo de arquivo (1 a 5)"},
        {"--employer", "TIPO,INSCRICAO", "workers, company-balance: a empresa"},
        {"--inscription", "N", "sent-file: uma empresa do arquivo"},
        {"--company-line", "N", "key-occurrences: uma linha de empresa"},
        {"--worker-line", "N", "key-occurrences: uma linha de trabalhador"},
        {"--bank-worker", "N", "worker-balance: o número do trabalhador no banco"}}},
      {"responsible", {}},
      {"employer", {}},
      {"worker", {}},
      {"complement",
       {{"--type", "1|2|3", "o complemento"},
        {"--competence", "MM/AAAA", "a competência"},
        {"--remuneration", "VALOR", "a remuneração (com \",\" ou \".\")"}}},
      {"search",
       {{"--name", "TEXTO", "pelo nome"},
        {"--cnpj", "N", "company: pelo CNPJ (com ou sem máscara)"},
        {"--cei", "N", "company: pelo CEI (com ou sem máscara)"},
        {"--pis", "N", "worker: pelo PIS (com ou sem máscara)"}}},
      {"balances",
       {{"--employer", "TIPO,INSCRICAO", "a empresa"},
        {"--link", "TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA", "o vínculo"}}},
      {"keys", {{"--line", "N", "delete: só a empresa dessa linha com seus trabalhadores"}}},
      {"guides",
       {{"--mode", "processed|payable|all", "list: guias processadas, para pagamento ou todas (padrão)"},
        {"--file", "IDENTIFICADOR", "list: só as guias do arquivo"}}},
  };
  return tabela;
}

// Every command accepts these (taken before the command runs).
const TOpcoes_& OpcoesGerais() {
  // AjudaDoComando lists these for every command. OpcaoDesconhecida checks only the command's own
  // list, not this one.
  static const TOpcoes_ gerais = {
      {"--dir", "PASTA", "pasta do programa"},
      {"--yes", nullptr, "responde sim às perguntas"},
      {"--no", nullptr, "responde não às perguntas (o padrão)"},
      {"--out", "ARQUIVO", "arquivo que o comando grava ou abre"},
      {"--help", nullptr, "mostra esta ajuda"},
  };
  return gerais;
}

// The description column starts two spaces after the longest name. For example, with "--all" (5)
// and "--employer TIPO,INSCRICAO" (25), "--all" is followed by 22 spaces.
void ImprimirLinhas(std::ostream& saida, const std::vector<std::pair<std::string, std::string>>& linhas) {
  size_t largura = 0;
  for (const auto& [nome, _] : linhas) largura = std::max(largura, nome.size());
  for (const auto& [nome, descricao] : linhas)
    saida << "  " << nome << std::string(largura - nome.size() + 2, ' ') << descricao << "\n";
}

// A null valor marks a flag, which is shown without a value placeholder.
std::string Sintaxe(const TOpcaoComando& o) { return o.valor ? std::string(o.nome) + " " + o.valor : o.nome; }

}  // namespace

const std::vector<TOpcaoComando>& OpcoesDoComando(std::string_view comando) {
  // An unknown command gets a reference to this static empty list, which stays valid for the
  // caller.
  static const TOpcoes_ nenhuma;
  const auto& tabela = Tabela();
  const auto i = tabela.find(comando);
  return i == tabela.end() ? nenhuma : i->second;
}

// Only these three registry commands take CHAVE=VALOR keys; every other command gets nullptr.
const std::vector<TChaveCadastro>* ChavesDoComando(std::string_view comando) {
  if (comando == "responsible") return &ChavesResponsavel();
  if (comando == "employer") return &ChavesEmpresa();
  if (comando == "worker") return &ChavesTrabalhador();
  return nullptr;
}

namespace {

// The arguments that stand as options ("--name" or "--name=value", lower-case
// letters and hyphens, or "-h"), in order; the value following an option of
// the command that takes one is skipped.
std::vector<std::string> OpcoesDadas(std::string_view comando, const std::vector<std::string>& args) {
  const auto& opcoes = OpcoesDoComando(comando);
  std::vector<std::string> dadas;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h") {
      dadas.push_back(a);
      continue;
    }
    // Positional values, a bare "--" and short options other than "-h" are ignored.
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) continue;
    // With "--name=value", only the part before '=' is kept.
    const std::string nome = a.substr(0, a.find('='));
    // The check starts at index 2, so "--Dir" or "--a1" count as values rather than options.
    if (nome.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", 2) != std::string::npos) continue;
    dadas.push_back(nome);
    const auto o = std::find_if(opcoes.begin(), opcoes.end(), [&](const auto& x) { return nome == x.nome; });
    // The next argument is skipped only when this command's option takes a value and it came
    // without "=". For example, "--month 2024-03" skips "2024-03", while "--month=2024-03" skips
    // nothing. After an option the command does not know, the following argument is examined as
    // usual.
    if (o != opcoes.end() && o->valor && nome.size() == a.size()) ++i;  // its value follows
  }
  return dadas;
}

}  // namespace

// Because option values are skipped, "report --pdf --help" reads "--help" as the PDF path and does
// not ask for help.
bool PedeAjuda(std::string_view comando, const std::vector<std::string>& args) {
  const auto dadas = OpcoesDadas(comando, args);
  return std::find_if(dadas.begin(), dadas.end(), [](const auto& d) { return d == "--help" || d == "-h"; }) !=
         dadas.end();
}

// Returns the first given name, in argument order, that is missing from the command's own list.
// "-h" and "--help" are not in any command's list, so they are returned too when still present in
// args.
std::optional<std::string> OpcaoDesconhecida(std::string_view comando, const std::vector<std::string>& args) {
  const auto& opcoes = OpcoesDoComando(comando);
  for (const auto& nome : OpcoesDadas(comando, args))
    if (std::find_if(opcoes.begin(), opcoes.end(), [&](const auto& x) { return nome == x.nome; }) == opcoes.end())
      return nome;
  return std::nullopt;
}

// Prints usage and description, then the command's own options if it has any, then registry keys
// for the three registry commands, and always the general options. It returns SaidaOk.
int AjudaDoComando(const TComando& c) {
  std::cout << "Uso: tuvo-cli " << c.uso << "\n\n" << c.descricao << "\n";
  std::vector<std::pair<std::string, std::string>> linhas;
  for (const auto& o : OpcoesDoComando(c.nome)) linhas.emplace_back(Sintaxe(o), o.descricao);
  if (!linhas.empty()) {
    std::cout << "\nOpções:\n";
    ImprimirLinhas(std::cout, linhas);
  }
  if (const auto* chaves = ChavesDoComando(c.nome)) {
    // The same vector is reused for each section, so it must be cleared before refilling.
    linhas.clear();
    for (const auto& k : *chaves) linhas.emplace_back(std::string(k.nome) + "=VALOR", k.descricao);
    std::cout << "\nChaves (CHAVE=VALOR):\n";
    ImprimirLinhas(std::cout, linhas);
  }
  linhas.clear();
  for (const auto& o : OpcoesGerais()) linhas.emplace_back(Sintaxe(o), o.descricao);
  std::cout << "\nOpções de todos os comandos:\n";
  ImprimirLinhas(std::cout, linhas);
  return SaidaOk;
}

// A linear search over Comandos(). The returned pointer refers into that list, and an unknown name
// gives nullptr.
const TComando* AcharComando(std::string_view nome) {
  for (const auto& c : Comandos())
    if (nome == c.nome) return &c;
  return nullptr;
}

}  // namespace tuvo::cli
