// The consignee update against a loopback HTTP server the test starts: the
// lines become institutions in one transaction; a download that fails keeps the
// local copy and the table; no connection is 0505, an HTTP error or a stalled
// answer 0507, a refused line 0506 with nothing stored; the list refill's
// failure is 0504. A body already on disk is stored whole or refused (0506)
// with the table as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "maintenance/AtualizacaoConsignataria.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"
#include "support/ServidorHttp.h"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

class AtualizacaoConsignatariaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual());
    pasta = db->Pasta() / "programa";
    fs::create_directories(pasta);
    std::ofstream(pasta / "consig.txt", std::ios::binary) << "copia anterior";
    antes = Tabela();
  }
  void Configurar(const std::string& texto) { std::ofstream(pasta / "confServer.txt", std::ios::binary) << texto; }
  std::string Tabela() {
    auto r = db->Sessao().AbrirConsulta(
        "SELECT LIST(CO_INSTITUICAO_CNSGTRA || '=' || DE_INSTITUICAO_CNSGTRA, ';') FROM (SELECT * FROM "
        "ZQMTBT24_INSTITUICAO_CNSGTRA ORDER BY CO_INSTITUICAO_CNSGTRA)");
    return r->Campo(0).AsString();
  }
  std::string Descricao(const std::string& codigo) {
    auto r = db->Sessao().AbrirConsulta(
        "SELECT DE_INSTITUICAO_CNSGTRA FROM ZQMTBT24_INSTITUICAO_CNSGTRA WHERE CO_INSTITUICAO_CNSGTRA = '" + codigo +
        "'");
    return r->Vazio() ? "(nenhuma)" : r->Campo(0).AsString();
  }

  std::unique_ptr<teste::TBancoTeste> db;
  fs::path pasta;
  std::string antes;
};

TEST_F(AtualizacaoConsignatariaTest, EachLineInsertsOrUpdatesItsInstitution) {
  // Windows-1252 text, CR LF and LF, a blank line, a short code.
  const std::string corpo =
      "123  Cr\xE9"
      "dito Novo S.A.   \r\n\r\n00001Banco Alterado\n   \n";
  teste::TServidorHttp servidor(200, corpo);
  // The first line is the server; the last further one the file name.
  Configurar(servidor.Endereco() + "\r\noutro.txt\r\n\r\nconsig.txt\r\n");
  TAtualizacaoConsignataria a(db->Sessao(), pasta);
  std::vector<int> etapas;
  a.Acompanhar = [&](int p, const std::string&) { etapas.push_back(p); };
  ASSERT_TRUE(a.Atualizar()) << a.CodigoErro() << " " << a.Detalhe();
  EXPECT_EQ(a.Incluidas(), 1);
  EXPECT_EQ(a.Alteradas(), 1);
  EXPECT_EQ(Descricao("00123"), "Crédito Novo S.A.");
  EXPECT_EQ(Descricao("00001"), "Banco Alterado");
  EXPECT_EQ(Descricao("00000"), "(nenhuma)");
  EXPECT_EQ(teste::LerArquivo(pasta / "consig.txt"), corpo);
  EXPECT_EQ(etapas, (std::vector<int>{0, 10, 25, 50, 80, 95, 100}));

  // UTF-8 text is taken as such.
  teste::TServidorHttp utf8(200,
                            "00123Cr\xC3\xA9"
                            "dito\r\n");
  Configurar(utf8.Endereco() + "\nconsig.txt\n");
  ASSERT_TRUE(a.Atualizar());
  EXPECT_EQ(Descricao("00123"), "Crédito");
}

TEST_F(AtualizacaoConsignatariaTest, AFailureChangesNeitherTheTableNorTheLocalCopy) {
  teste::TServidorHttp naoEncontrado(404, "nada");
  teste::TServidorHttp parado(200, std::string(4000, 'x'), true);
  teste::TServidorHttp linhaRuim(200, "00777Nova\r\n     Sem codigo\r\n");
  // A port nobody listens on.
  std::string fechado;
  {
    teste::TServidorHttp temporario(200, "");
    fechado = temporario.Endereco();
  }
  const struct {
    std::string caso, configuracao, codigo;
    bool copiaMantida = true;
  } casos[] = {
      {"no configuration", "", "0507"},
      {"no connection", fechado + "\nconsig.txt", "0505"},
      {"HTTP error", naoEncontrado.Endereco() + "\nconsig.txt", "0507"},
      {"stalled answer", parado.Endereco() + "\nconsig.txt", "0507"},
      {"other protocol", "file:///etc/\nconsig.txt", "0507"},
      {"a name that is a path", naoEncontrado.Endereco() + "\n../consig.txt", "0507"},
      {"a line without code", linhaRuim.Endereco() + "\nconsig.txt", "0506", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    std::ofstream(pasta / "consig.txt", std::ios::binary) << "copia anterior";
    Configurar(c.configuracao);
    TAtualizacaoConsignataria a(db->Sessao(), pasta);
    EXPECT_FALSE(a.Atualizar());
    EXPECT_EQ(a.CodigoErro(), c.codigo) << a.Detalhe();
    EXPECT_EQ(Tabela(), antes);
    EXPECT_EQ(teste::LerArquivo(pasta / "consig.txt") == "copia anterior", c.copiaMantida);
    EXPECT_FALSE(db->Sessao().EmTransacao());
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 2);  // no temporary left
}

TEST_F(AtualizacaoConsignatariaTest, ABodyOnDiskIsStoredWholeOrRefusedWithTheTableAsItWas) {
  // No server configured: the body is read from the file given.
  const std::string muitas = [] {
    std::string t;
    for (int i = 1; i <= 300; ++i) t += std::to_string(50000 + i) + "Banco " + std::to_string(i) + "\r\n";
    return t;
  }();
  const struct {
    std::string caso, corpo;
    bool aceito;
  } casos[] = {
      {"a line without code after good ones", "00777Nova\r\n     Sem codigo\r\n", false},
      {"the last of many lines without code", muitas + "\t    Sem codigo\n", false},
      {"a code the database cannot hold", "00777Nova\n\xE4\xB8\xAD\xE6\x96\x87  Banco\n", false},
      {"a description the database cannot hold", "00777Nova \xE4\xB8\xAD\n", false},
      {"only blank lines", "\r\n   \n\t\r\n", true},
      {"an empty body", "", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const fs::path corpo = pasta / "corpo.txt";
    std::ofstream(corpo, std::ios::binary) << c.corpo;
    TAtualizacaoConsignataria a(db->Sessao(), pasta);
    EXPECT_EQ(a.Processar(corpo), c.aceito) << a.Detalhe();
    EXPECT_EQ(a.CodigoErro(), c.aceito ? "" : "0506");
    EXPECT_EQ(a.Incluidas() + a.Alteradas(), 0);
    EXPECT_EQ(Tabela(), antes);
    EXPECT_FALSE(db->Sessao().EmTransacao());
  }

  TAtualizacaoConsignataria a(db->Sessao(), pasta);
  EXPECT_FALSE(a.Processar(pasta / "ausente.txt"));
  EXPECT_EQ(a.CodigoErro(), "0506");
  std::ofstream(pasta / "corpo.txt", std::ios::binary) << muitas;
  ASSERT_TRUE(a.Processar(pasta / "corpo.txt")) << a.Detalhe();
  EXPECT_EQ(a.Incluidas(), 300);
  EXPECT_EQ(Descricao("50300"), "Banco 300");
}

TEST_F(AtualizacaoConsignatariaTest, AFailedListRefillIs0504AfterTheTableWasUpdated) {
  teste::TServidorHttp servidor(200, "00777Nova\r\n");
  Configurar(servidor.Endereco() + "\nconsig.txt");
  TAtualizacaoConsignataria::DefinirRecargaLista([] { return false; });
  TAtualizacaoConsignataria a(db->Sessao(), pasta);
  EXPECT_FALSE(a.Atualizar());
  TAtualizacaoConsignataria::DefinirRecargaLista({});
  EXPECT_EQ(a.CodigoErro(), "0504");
  EXPECT_EQ(Descricao("00777"), "Nova");
}

}  // namespace
