// The consignee update against a loopback HTTP server the test starts: the
// lines become institutions in one transaction; a download that fails keeps the
// local copy and the table; no connection is 0505, an HTTP error or a stalled
// answer 0507, a refused line 0506 with nothing stored; the list refill's
// failure is 0504. A download beyond its limits (size, time, speed,
// redirections, schemes; small ones given here) is refused with nothing stored
// and nothing left on disk. A body already on disk is stored whole or refused
// (0506) with the table as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "maintenance/AtualizacaoConsignataria.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"
#include "support/ServidorHttp.h"

// The servers' responses name only what each case changes.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

class AtualizacaoConsignatariaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual());
    pasta = db->Pasta() / "programa";
    fs::create_directories(pasta);
    trabalho = db->Pasta() / "trabalho";
    fs::create_directories(trabalho);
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

  TAtualizacaoConsignataria Nova(const TLimitesDownload& limites = {}) {
    return TAtualizacaoConsignataria(db->Sessao(), pasta, trabalho, limites);
  }
  // The files of a folder, by name.
  static std::vector<std::string> Nomes(const fs::path& p) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(p)) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }

  std::unique_ptr<teste::TBancoTeste> db;
  fs::path pasta, trabalho;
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
  TAtualizacaoConsignataria a = Nova();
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
    TAtualizacaoConsignataria a = Nova();
    EXPECT_FALSE(a.Atualizar());
    EXPECT_EQ(a.CodigoErro(), c.codigo) << a.Detalhe();
    EXPECT_EQ(Tabela(), antes);
    EXPECT_EQ(teste::LerArquivo(pasta / "consig.txt") == "copia anterior", c.copiaMantida);
    EXPECT_FALSE(db->Sessao().EmTransacao());
  }
  EXPECT_EQ(Nomes(pasta), (std::vector<std::string>{"confServer.txt", "consig.txt"}));  // no temporary left
  EXPECT_EQ(Nomes(trabalho), std::vector<std::string>{});
}

TEST_F(AtualizacaoConsignatariaTest, ADownloadBeyondItsLimitsIsRefusedLeavingNothing) {
  // Small limits: 1,100 bytes, 2 s in all (60 s for the slow one), 1,000
  // bytes/s over 1 s for the slow one, 1 byte/s over 10 s for the others.
  TLimitesDownload limites;
  limites.tamanho = 1100;
  limites.tempoTotal = std::chrono::milliseconds(2000);
  limites.velocidadeMinima = 1;
  limites.tempoVelocidadeMinima = std::chrono::seconds(10);
  TLimitesDownload devagar = limites;
  devagar.tempoTotal = std::chrono::milliseconds(60000);
  devagar.velocidadeMinima = 1000;
  devagar.tempoVelocidadeMinima = std::chrono::seconds(1);
  std::string cem;  // 1,100 bytes of lines: one institution, then 99 changes of it
  for (int i = 0; i < 100; ++i) cem += "00777Nova\r\n";
  using R = teste::TRespostaHttp;
  teste::TServidorHttp noLimite(R{.corpo = cem});
  teste::TServidorHttp noLimiteSemTamanho(R{.corpo = cem, .semTamanho = true});
  teste::TServidorHttp grande(R{.corpo = cem + "x"});
  teste::TServidorHttp grandeSemTamanho(R{.corpo = cem + "x", .semTamanho = true});
  // One byte every 50 ms (20 bytes/s at most): below 1,000 bytes/s, above 1
  // byte/s; 55 s for the whole body.
  teste::TServidorHttp lento(R{.corpo = cem, .gotejar = 50});
  teste::TServidorHttp demorado(R{.corpo = cem, .gotejar = 50});
  teste::TServidorHttp circulo(R{.status = 302, .cabecalhos = {"Location: /arquivos/consig.txt"}});
  teste::TServidorHttp arquivoLocal(R{.status = 302, .cabecalhos = {"Location: file:///etc/passwd"}});
  teste::TServidorHttp https(R{.corpo = cem}, true);
  teste::TServidorHttp httpParaHttps(R{.status = 302, .cabecalhos = {"Location: " + https.Endereco() + "consig.txt"}});
  teste::TServidorHttp claro(R{.corpo = cem});
  teste::TServidorHttp httpsParaHttp(R{.status = 302, .cabecalhos = {"Location: " + claro.Endereco() + "consig.txt"}},
                                     true);
  const struct {
    std::string caso;
    const teste::TServidorHttp& servidor;
    std::string detalhe;  // its start; empty: stored
    bool recusado = true;
    const TLimitesDownload* limites = nullptr;  // the small ones when none
  } casos[] = {
      {"at the size limit", noLimite, ""},
      {"at the size limit, without a stated length", noLimiteSemTamanho, ""},
      {"a byte beyond the limit", grande, "o arquivo passa do limite de 1100 bytes"},
      {"a byte beyond the limit, without a stated length", grandeSemTamanho, "o arquivo passa do limite de 1100 bytes"},
      {"trickling below the lowest speed", lento, "o servidor enviou menos de 1000 byte(s)/s durante 1 s", false,
       &devagar},
      {"trickling past the overall time", demorado, "o download passou do tempo limite de 2 s", false},
      {"a redirection loop", circulo, "mais de 5 redirecionamentos"},
      {"a redirection to a local file", arquivoLocal, "redirecionamento não permitido (http,https somente): "},
      {"https", https, ""},
      {"a redirection from http to https", httpParaHttps, ""},
      {"a redirection from https to http", httpsParaHttp, "redirecionamento não permitido (https somente): "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    db->Executar("DELETE FROM ZQMTBT24_INSTITUICAO_CNSGTRA WHERE CO_INSTITUICAO_CNSGTRA = '00777'");
    std::ofstream(pasta / "consig.txt", std::ios::binary) << "copia anterior";
    Configurar(c.servidor.Endereco() + "\nconsig.txt");
    TAtualizacaoConsignataria a = Nova(c.limites ? *c.limites : limites);
    // Each https server has a certificate of its own.
    a.Autoridades = c.servidor.Certificado().empty() ? https.Certificado() : c.servidor.Certificado();
    const bool ok = a.Atualizar();
    EXPECT_EQ(ok, c.detalhe.empty()) << a.Detalhe();
    if (ok) {
      EXPECT_EQ(a.Incluidas(), 1);
      EXPECT_EQ(a.Alteradas(), 99);
      EXPECT_EQ(teste::LerArquivo(pasta / "consig.txt"), cem);
    } else {
      EXPECT_EQ(a.CodigoErro(), "0507");
      EXPECT_EQ(a.Detalhe().substr(0, c.detalhe.size()), c.detalhe);
      EXPECT_EQ(a.Recusado(), c.recusado);
      EXPECT_EQ(Tabela(), antes);
      EXPECT_EQ(teste::LerArquivo(pasta / "consig.txt"), "copia anterior");
    }
    EXPECT_EQ(Nomes(pasta), (std::vector<std::string>{"confServer.txt", "consig.txt"}));
    EXPECT_EQ(Nomes(trabalho), std::vector<std::string>{});
    EXPECT_FALSE(db->Sessao().EmTransacao());
  }
  EXPECT_EQ(circulo.Pedidos(), 6);  // the address and five redirections
  EXPECT_EQ(claro.Pedidos(), 0);    // never reached from https
}

TEST_F(AtualizacaoConsignatariaTest, TheDownloadTakesUpTo8MiB) {
  // Lines of blanks: accepted, nothing to store.
  const std::string oito(size_t{8} << 20, ' ');
  std::string corpo = oito;
  for (size_t i = 1023; i < corpo.size(); i += 1024) corpo[i] = '\n';
  using R = teste::TRespostaHttp;
  teste::TServidorHttp noLimite(R{.corpo = corpo, .semTamanho = true});
  teste::TServidorHttp alem(R{.corpo = corpo + " ", .semTamanho = true});
  teste::TServidorHttp alemComTamanho(R{.corpo = corpo + " "});
  for (const auto* s : {&noLimite, &alem, &alemComTamanho}) {
    Configurar(s->Endereco() + "\nconsig.txt");
    TAtualizacaoConsignataria a = Nova();
    const bool ok = a.Atualizar();
    EXPECT_EQ(ok, s == &noLimite) << a.Detalhe();
    EXPECT_EQ(a.Detalhe(), ok ? "" : "o arquivo passa do limite de 8 MiB");
    EXPECT_EQ(Nomes(trabalho), std::vector<std::string>{});
  }
  EXPECT_EQ(Tabela(), antes);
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
    TAtualizacaoConsignataria a = Nova();
    EXPECT_EQ(a.Processar(corpo), c.aceito) << a.Detalhe();
    EXPECT_EQ(a.CodigoErro(), c.aceito ? "" : "0506");
    EXPECT_EQ(a.Incluidas() + a.Alteradas(), 0);
    EXPECT_EQ(Tabela(), antes);
    EXPECT_FALSE(db->Sessao().EmTransacao());
  }

  TAtualizacaoConsignataria a = Nova();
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
  TAtualizacaoConsignataria a = Nova();
  EXPECT_FALSE(a.Atualizar());
  TAtualizacaoConsignataria::DefinirRecargaLista({});
  EXPECT_EQ(a.CodigoErro(), "0504");
  EXPECT_EQ(Descricao("00777"), "Nova");
}

}  // namespace
