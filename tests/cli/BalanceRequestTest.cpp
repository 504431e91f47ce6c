// tuvo-cli balance-request and the payroll import's Yes to the balance request,
// run as programs over a program folder whose sample payroll was imported: the
// envelope is written where asked, registered as a request with its employers
// and workers, and replaced only with --yes; refusals end with status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "amostras/FolhaLida.h"
#include "amostras/GeradorFolha.h"
#include "envelope/LeitorEnvelope.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;

namespace {

// Each test generates a sample payroll for March 2024, writes it into a fresh program folder as
// folha.re, and loads the sample indexes for that month. The payroll is imported by the tests
// themselves, as each needs.
class CliBalanceRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    const TFolhaGerada f = TGeradorFolha::Gerar(TGeradorFolha::OpcoesAmostra(2024, 3));
    // The parsed payroll supplies the employers and links used to build arguments and expected
    // counts.
    folha = TFolhaLida::Ler(f.linhas);
    // The generator's count of workers, used as the number of links a full request covers.
    vinculos = f.trabalhadores;
    pasta = PastaPrograma(NomeTesteAtual(), std::string());
    arquivoFolha = pasta / "folha.re";
    ASSERT_TRUE(f.Gravar(arquivoFolha));
    ASSERT_EQ(Rodar("indexes sample --month 2024-03"), 0);
  }
  // The command's output goes to the file in `saida`, which lives in a separate folder, so the
  // listing of the program folder that the tests compare is unaffected by it.
  int Rodar(const std::string& argumentos) { return RodarCli("--dir '" + pasta.string() + "' " + argumentos, saida); }
  int Contar(const std::string& t) { return ContarNoBanco(pasta / "BD" / "TUVO.FDB", t); }
  // Returns the SolicitacaoIS.ZU entry of the envelope, or an empty string when the envelope holds
  // no such entry.
  std::string Solicitacao(const fs::path& envelope) {
    const TLeitorEnvelope l = TLeitorEnvelope::LerArquivo(envelope);
    const std::string* c = l.Conteudo("SolicitacaoIS.ZU");
    return c ? *c : std::string();
  }

  fs::path pasta, arquivoFolha;
  fs::path saida = PastaTeste(NomeTesteAtual() + "_saida") / "saida.txt";
  TFolhaLida folha;
  int vinculos = 0;
};

}  // namespace

TEST_F(CliBalanceRequest, AYesToThePayrollsQuestionWritesTheRequestForItsLinks) {
  const fs::path destino = pasta / "pedido.ZUT";
  ASSERT_EQ(Rodar("import-payroll '" + arquivoFolha.string() + "' --yes --request-out '" + destino.string() + "'"), 0)
      << LerArquivo(saida);
  const std::string conteudo = Solicitacao(destino);
  ASSERT_FALSE(conteudo.empty()) << LerArquivo(saida);
  // The request has one line per link and one per employer plus two more. With 2 employers and 10
  // links, for example, it holds 14 newlines.
  EXPECT_EQ(static_cast<int>(std::count(conteudo.begin(), conteudo.end(), '\n')),
            vinculos + static_cast<int>(folha.empresas.size()) + 2);
  // The request is registered as file number 7, and every link gets a row in
  // ZQMTBG16_ENVIO_EMPREGADO.
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO WHERE NU_ARQUIVO = 7"), 1);
  EXPECT_EQ(Contar("ZQMTBG16_ENVIO_EMPREGADO"), vinculos);
}

TEST_F(CliBalanceRequest, TheCommandRequestsCompaniesAndLinksAndReplacesOnlyWithYes) {
  ASSERT_EQ(Rodar("import-payroll '" + arquivoFolha.string() + "'"), 0);
  const fs::path destino = pasta / "SolicitacaoIS.ZUT", copia = pasta / "SolicitacaoIS.ZU";
  const auto& e = folha.empresas.front();
  const auto& v = folha.empresas.back().vinculos.front();
  // The link argument is taken from the last employer's first link, with fields as the payroll
  // wrote them, admission included.
  const std::string link = folha.empresas.back().tipo + "," + folha.empresas.back().inscricao + "," + v.pis + "," +
                           v.categoria + "," + v.admissao;
  ASSERT_EQ(Rodar("balance-request --employer " + e.tipo + "," + e.inscricao + " --link " + link + " --out '" +
                  destino.string() + "' --copy '" + copia.string() + "'"),
            0)
      << LerArquivo(saida);
  // The first 30 characters of the output are the request's identifier. The copy carries the same
  // 30 characters starting at offset 31.
  const std::string identificador = LerArquivo(saida).substr(0, 30);
  EXPECT_EQ(Solicitacao(destino), LerArquivo(copia));
  EXPECT_EQ(LerArquivo(copia).substr(31, 30), identificador);
  // The first employer's links plus the one link given by --link.
  EXPECT_EQ(Contar("ZQMTBG16_ENVIO_EMPREGADO"), static_cast<int>(e.vinculos.size()) + 1);

  // The output file now exists, so without --yes the run is refused and no second request is
  // registered.
  EXPECT_EQ(Rodar("balance-request --all --out '" + destino.string() + "'"), 2);
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO"), 1);
  EXPECT_EQ(Rodar("balance-request --all --out '" + destino.string() + "' --yes"), 0) << LerArquivo(saida);
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO"), 2);
}

// --copy is refused on an existing file without --yes, as --out is, and a link
// at either name is refused even with --yes: nothing is registered, nothing
// written, and the link and its target stay as they were.
TEST_F(CliBalanceRequest, TheCopyIsRefusedLikeTheOutputAndNoLinkIsFollowed) {
  ASSERT_EQ(Rodar("import-payroll '" + arquivoFolha.string() + "'"), 0);
  const fs::path destino = pasta / "pedido.ZUT", copia = pasta / "pedido.ZU", alvo = pasta / "alvo.txt";
  // Each case prepares one reason for refusal. For "the same name twice", the output's own path is
  // given as --copy.
  const struct {
    const char* caso;
    std::function<void()> preparar;
    const char* opcoes;
  } casos[] = {
      {"existing copy without --yes", [&] { std::ofstream(copia) << "antiga"; }, ""},
      {"link at the output", [&] { fs::create_symlink(alvo, destino); }, "--yes"},
      {"link at the copy", [&] { fs::create_symlink(alvo, copia); }, "--yes"},
      {"dangling link at the copy", [&] { fs::create_symlink(pasta / "ausente.txt", copia); }, "--yes"},
      {"the same name twice", [] {}, "--yes"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Every case starts from the same state: no output and no copy, and a target file holding
    // "intocado".
    for (const fs::path& p : {destino, copia, alvo}) fs::remove(p);
    std::ofstream(alvo) << "intocado";
    c.preparar();
    // The listing is taken after preparing, so a refused run must leave the folder exactly as it
    // found it, with no temporary file left behind.
    const std::vector<fs::path> antes = [&] {
      std::vector<fs::path> r;
      for (const auto& e : fs::directory_iterator(pasta)) r.push_back(e.path());
      std::sort(r.begin(), r.end());
      return r;
    }();
    const fs::path copiaDada = std::string(c.caso) == "the same name twice" ? destino : copia;
    EXPECT_EQ(
        Rodar("balance-request --all --out '" + destino.string() + "' --copy '" + copiaDada.string() + "' " + c.opcoes),
        2)
        << LerArquivo(saida);
    // No request is registered, the target keeps its text, and the dangling link's missing target
    // is not created through it.
    EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO"), 0);
    EXPECT_EQ(LerArquivo(alvo), "intocado");
    EXPECT_FALSE(fs::exists(pasta / "ausente.txt"));
    std::vector<fs::path> depois;
    for (const auto& e : fs::directory_iterator(pasta)) depois.push_back(e.path());
    std::sort(depois.begin(), depois.end());
    EXPECT_EQ(depois, antes);
  }
  // After the refusals, an existing copy is replaced when --yes is given.
  std::ofstream(copia) << "antiga";
  EXPECT_EQ(Rodar("balance-request --all --out '" + destino.string() + "' --copy '" + copia.string() + "' --yes"), 0)
      << LerArquivo(saida);
  EXPECT_EQ(LerArquivo(copia), Solicitacao(destino));
}

// The request and its copy follow the umask, whatever the files they replace
// allowed before.
TEST_F(CliBalanceRequest, TheRequestAndItsCopyFollowTheUmask) {
  ASSERT_EQ(Rodar("import-payroll '" + arquivoFolha.string() + "'"), 0);
  const fs::path destino = pasta / "pedido.ZUT", copia = pasta / "pedido.ZU";
  // A umask of 022 gives 0644 and 077 gives 0600. The old output starts with every permission bit
  // set, which shows the new file does not keep its mode.
  for (const auto& [umask, esperado] : {std::pair<mode_t, unsigned>{022, 0644}, {077, 0600}}) {
    SCOPED_TRACE(umask);
    std::ofstream(destino) << "antigo";
    fs::permissions(destino, fs::perms::all, fs::perm_options::replace);
    {
      const TUmask u(umask);
      ASSERT_EQ(Rodar("balance-request --all --out '" + destino.string() + "' --copy '" + copia.string() + "' --yes"),
                0)
          << LerArquivo(saida);
    }
    EXPECT_EQ(ModoArquivo(destino), esperado);
    EXPECT_EQ(ModoArquivo(copia), esperado);
  }
}

// SetUp imports no payroll, so no employer exists. The run exits 2 with SS0116 and writes no file.
TEST_F(CliBalanceRequest, NoCompanyIsRefusedWithSS0116) {
  EXPECT_EQ(Rodar("balance-request --all --out '" + (pasta / "x.ZUT").string() + "'"), 2);
  EXPECT_NE(LerArquivo(saida).find("SS0116"), std::string::npos) << LerArquivo(saida);
  EXPECT_FALSE(fs::exists(pasta / "x.ZUT"));
}
