// The options every program answers without a program folder: --help (-h) is
// the help command and --version the version command, on standard output with
// exit status 0 (the manual page is written from them).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "CadastroCli.h"
#include "Cli.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

using namespace tuvo::teste;

TEST(OpcoesGerais, HelpAndVersionOptionsAnswerAsTheirCommands) {
  const auto ajuda = RodarComando(std::string(TUVO_CLI_PATH) + " help");
  ASSERT_EQ(ajuda.codigo, 0);
  EXPECT_EQ(ajuda.saida.rfind("TUVO Eletrônica - linha de comando\n\nUso: tuvo-cli ", 0), 0u) << ajuda.saida;
  const auto versao = RodarComando(std::string(TUVO_CLI_PATH) + " version");
  ASSERT_EQ(versao.codigo, 0);
  EXPECT_TRUE(std::regex_match(versao.saida, std::regex("tuvo-cli [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << versao.saida;

  const struct {
    const char* argumentos;
    const std::string& esperado;
  } casos[] = {{"", ajuda.saida}, {"--help", ajuda.saida}, {"-h", ajuda.saida}, {"--version", versao.saida}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.argumentos);
    const auto r = RodarComando(std::string(TUVO_CLI_PATH) + " " + c.argumentos, true);
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.saida, c.esperado);
  }
}

// Every command, in the table's order: its usage after two blanks, its
// description from one column on, at least two blanks after the usage, or on the
// next line when the usage is longer (the layout the manual page's writer reads).
TEST(OpcoesGerais, HelpListsEveryCommandWithItsDescriptionAtOneColumn) {
  constexpr size_t Coluna = 38;
  const std::string ajuda = RodarComando(std::string(TUVO_CLI_PATH) + " help").saida;
  const size_t inicio = ajuda.find("\nComandos:\n");
  ASSERT_NE(inicio, std::string::npos) << ajuda;
  std::istringstream in(ajuda.substr(inicio + 11));
  std::vector<std::string> linhas;
  for (std::string l; std::getline(in, l);) linhas.push_back(l);

  size_t i = 0;
  for (const auto& c : tuvo::cli::Comandos()) {
    SCOPED_TRACE(c.nome);
    ASSERT_LT(i, linhas.size());
    const std::string uso = std::string("  ") + c.uso;
    ASSERT_EQ(linhas[i].rfind(uso, 0), 0u) << linhas[i];
    std::string linhaDescricao = linhas[i];
    if (linhas[i].size() == uso.size()) {
      EXPECT_GT(uso.size() + 2, Coluna);
      ASSERT_LT(++i, linhas.size());
      linhaDescricao = linhas[i];
      EXPECT_EQ(linhaDescricao.find_first_not_of(' '), Coluna) << linhaDescricao;
    } else {
      EXPECT_GE(Coluna, uso.size() + 2) << linhaDescricao;
      EXPECT_EQ(linhaDescricao.find_first_not_of(' ', uso.size()), Coluna) << linhaDescricao;
    }
    EXPECT_EQ(linhaDescricao.substr(Coluna), c.descricao);
    ++i;
  }
  EXPECT_EQ(i, linhas.size());
}

// Each command's own help, as "help COMMAND" and as "COMMAND --help" alike:
// one line for every option the command accepts and, for the data-entry
// commands, for every KEY=VALUE key - both lists taken from the tables the
// parser itself holds the arguments against.
TEST(OpcoesGerais, EachCommandsHelpListsEveryOptionAndKeyOnALineOfItsOwn) {
  for (const auto& c : tuvo::cli::Comandos()) {
    SCOPED_TRACE(c.nome);
    const auto ajuda = RodarComando(std::string(TUVO_CLI_PATH) + " help " + c.nome, true);
    ASSERT_EQ(ajuda.codigo, 0) << ajuda.saida;
    EXPECT_EQ(ajuda.saida.rfind(std::string("Uso: tuvo-cli ") + c.uso + "\n\n" + c.descricao + "\n", 0), 0u)
        << ajuda.saida;
    const auto opcao = RodarComando(std::string(TUVO_CLI_PATH) + " " + c.nome + " --help", true);
    EXPECT_EQ(opcao.codigo, 0);
    EXPECT_EQ(opcao.saida, ajuda.saida);

    std::vector<std::string> esperadas;
    for (const auto& o : tuvo::cli::OpcoesDoComando(c.nome))
      esperadas.push_back(std::string("  ") + o.nome + (o.valor ? std::string(" ") + o.valor : "") + "  ");
    if (const auto* chaves = tuvo::cli::ChavesDoComando(c.nome))
      for (const auto& k : *chaves) esperadas.push_back(std::string("  ") + k.nome + "=VALOR  ");
    for (const char* geral : {"  --dir PASTA  ", "  --yes  ", "  --no  ", "  --out ARQUIVO  ", "  --help  "})
      esperadas.push_back(geral);
    for (const auto& e : esperadas) EXPECT_NE(ajuda.saida.find("\n" + e), std::string::npos) << e;
  }
  // The worker's form has 33 keys.
  ASSERT_NE(tuvo::cli::ChavesDoComando("worker"), nullptr);
  EXPECT_EQ(tuvo::cli::ChavesDoComando("worker")->size(), 33u);
  EXPECT_EQ(RodarComando(std::string(TUVO_CLI_PATH) + " help nosuch").codigo, 1);
}

// An option or key a command does not take is named in the error (exit 1),
// before anything runs.
TEST(OpcoesGerais, AnUnknownOptionOrKeyIsNamed) {
  const struct {
    const char* argumentos;
    const char* nome;
  } casos[] = {
      {"calc --link 1,1,1,1,01012000 --colour", "--colour"},
      {"guides list --mode=all --colour=red", "--colour"},
      {"import-payroll x.re --pdf", "--pdf"},  // no value: refused by the command, not named
      {"tree --json", "--json"},
      {"worker add 1,11222333000181 colour=blue", "colour"},
      {"employer add name=X pis=1", "pis"},
  };
  TBancoTeste db(NomeTesteAtual());
  std::ofstream(db.Pasta() / "MELQ.ini").flush();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.argumentos);
    const TSaidaCli r = RodarCliSeparado(db.Pasta(), c.argumentos);
    EXPECT_EQ(r.status, 1) << r.saida << r.erros;
    if (std::string(c.argumentos).find("--pdf") == std::string::npos) {
      EXPECT_NE(r.erros.find(std::string(": ") + c.nome), std::string::npos) << r.erros;
    }
  }
  // "--help" as the value of an option is that value, not a call for help.
  const TSaidaCli valor = RodarCliSeparado(db.Pasta(), "search company --name --help");
  EXPECT_EQ(valor.status, 2) << valor.saida << valor.erros;
  EXPECT_EQ(valor.saida, "");
}
