// Worker-level guides: the save by key (insert or update) and the insert-only
// write of the closing, the workers of a guide narrowed by a list of keys, the
// settled guide of a link, and the bar-code change that keeps two employers'
// workers apart while the closing stores them under the placeholder line.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/domain/Cenario.h"
#include "domain/Rescisao.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "persistence/ENegocio.h"
#include "persistence/Utilitarios.h"
#include "records/GuiaTrabalhador.h"

using namespace tuvo;
using namespace tuvo::teste;
using U = TUtilitarios;

namespace {

const std::string kCodigo = "858100000019123456789010999999999997000000000019";
const std::string kOutroCodigo = "858200000027123456789010999999999997000000000027";

class GuiaTrabalhadorTest : public ::testing::Test {
 protected:
  // A worker guide of the link key (the employer part is the guide's).
  std::unique_ptr<TGuiaTrabalhador> Guia(const std::string& codigo, const TChaveVinculo& c,
                                         const std::string& nome = "JOSE DA SILVA") {
    auto g = std::make_unique<TGuiaTrabalhador>(db.Sessao());
    g->CodigoBarras = codigo;
    TVinculo& v = g->Vinculo();
    v.TipoInscricao = c.TipoInscricao;
    v.Inscricao = c.Inscricao;
    v.Pis = c.Pis;
    v.Categoria = c.Categoria;
    v.DataAdmissao = c.DataAdmissao();
    v.DataOpcao = D(1, 2, 2010);
    v.DataMovimentacao = D(15, 3, 2024);
    v.CodigoMovimentacao = "I1";
    v.AvisoPrevio = 2;
    v.TipoInscricaoTomador = 2;
    v.InscricaoTomador = CeiA;
    TTrabalhador& t = g->Trabalhador();
    t.Nome = nome;
    t.DataNascimento = D(10, 5, 1980);
    t.Ctps = "0123456";
    t.SerieCtps = "00012";
    TRescisao& r = g->Rescisao();
    r.DT_DISSIDIO = D(1, 1, 2024);
    r.VR_REMUNERACAO_ANTERIOR_RSCSO = 3000;
    r.VR_REMUNERACAO_RESCISAO = 1500.5;
    r.VR_AVISO_PREVIO = 3200;
    g->BaseMultaRescisoria = 8000;
    const auto parcelas = g->Parcelas();
    for (int i = 0; i < 20; ++i) *parcelas[i] = 10 * (i + 1) + 0.01 * (i + 1);
    return g;
  }

  // Stores an employer-level guide with the settlement and processing dates.
  void GuiaEmpresa(const std::string& codigo, int64_t inscricao, const std::string& quitacao,
                   const std::string& processamento) {
    db.Executar(
        "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, "
        "DT_QUITACAO, DT_PROCESSAMENTO) VALUES (" +
        U::SQLTexto(codigo) + ", 1, " + std::to_string(inscricao) + ", " + quitacao + ", " + processamento + ")");
  }

  // The PIS of the current rows, in order.
  static std::vector<int64_t> Pis(TGuiaTrabalhador& g) {
    std::vector<int64_t> r;
    if (!g.TemRegistro()) return r;
    for (g.Primeiro(); !g.Fim(); g.Proximo()) r.push_back(g.Vinculo().Pis);
    return r;
  }

  int Linhas(const std::string& filtro) { return db.Contar("ZQMTBG09_GUIA_INDIVIDUAL WHERE " + filtro); }

  TBancoTeste db{NomeTesteAtual()};
};

}  // namespace

TEST_F(GuiaTrabalhadorTest, SaveInsertsThenUpdatesTheRowOfTheKey) {
  GuiaEmpresa(kCodigo, CnpjA, "NULL", "NULL");
  const auto chave = Chave(CnpjA, PisA, 12, D(2, 1, 2000));
  ASSERT_TRUE(Guia(kCodigo, chave)->Salvar());
  TGuiaTrabalhador g(db.Sessao());
  g.CodigoBarras = kCodigo;
  ASSERT_TRUE(g.CarregarPorGuia());
  ASSERT_EQ(g.QuantidadeRegistros(), 1);
  EXPECT_EQ(g.Vinculo().Pis, PisA);
  EXPECT_EQ(g.Trabalhador().Pis, std::to_string(PisA));
  EXPECT_EQ(g.Vinculo().Categoria, 12);
  EXPECT_EQ(g.Vinculo().DataAdmissao, D(2, 1, 2000));
  EXPECT_EQ(g.Vinculo().DataOpcao, D(1, 2, 2010));
  EXPECT_EQ(g.Vinculo().DataMovimentacao, D(15, 3, 2024));
  EXPECT_EQ(g.Vinculo().CodigoMovimentacao, "I1");
  EXPECT_EQ(g.Vinculo().AvisoPrevio, 2);
  EXPECT_EQ(g.Vinculo().TipoInscricaoTomador, 2);
  EXPECT_EQ(g.Vinculo().InscricaoTomador, CeiA);
  EXPECT_EQ(g.Trabalhador().Nome, "JOSE DA SILVA");
  EXPECT_EQ(g.Trabalhador().DataNascimento, D(10, 5, 1980));
  EXPECT_EQ(g.Trabalhador().Ctps, "0123456");
  EXPECT_EQ(g.Trabalhador().SerieCtps, "00012");
  EXPECT_EQ(g.Rescisao().DT_DISSIDIO, D(1, 1, 2024));
  EXPECT_DOUBLE_EQ(g.Rescisao().VR_REMUNERACAO_ANTERIOR_RSCSO, 3000);
  EXPECT_DOUBLE_EQ(g.Rescisao().VR_REMUNERACAO_RESCISAO, 1500.5);
  EXPECT_DOUBLE_EQ(g.Rescisao().VR_AVISO_PREVIO, 3200);
  EXPECT_DOUBLE_EQ(g.BaseMultaRescisoria, 8000);
  const auto parcelas = g.Parcelas();
  for (int i = 0; i < 20; ++i) EXPECT_DOUBLE_EQ(*parcelas[i], 10 * (i + 1) + 0.01 * (i + 1)) << "amount " << i;
  EXPECT_DOUBLE_EQ(g.Total(), 2102.1);

  auto outra = Guia(kCodigo, chave, "JOSE DE SOUZA");
  outra->Rescisao().VR_JAM_RESCISAO = 0;
  ASSERT_TRUE(outra->Salvar());
  EXPECT_EQ(Linhas("1 = 1"), 1);
  EXPECT_EQ(Linhas("NO_EMPREGADO = 'JOSE DE SOUZA' AND VR_JAM_RESCISAO = 0"), 1);
}

// A link without an admission date is stored with NULL: its row is found again
// by the save, not inserted twice.
TEST_F(GuiaTrabalhadorTest, SaveFindsTheRowOfALinkWithoutAdmissionDate) {
  const auto chave = Chave(CnpjA, PisA, 1, DataNula);
  ASSERT_TRUE(Guia(kCodigo, chave)->Salvar());
  ASSERT_TRUE(Guia(kCodigo, chave, "NOVO NOME")->Salvar());
  EXPECT_EQ(Linhas("DT_ADMISSAO_GUIA IS NULL AND NO_EMPREGADO = 'NOVO NOME'"), 1);
  EXPECT_EQ(Linhas("1 = 1"), 1);
}

TEST_F(GuiaTrabalhadorTest, SaveWithABlankBarCodeInsertsNothing) {
  EXPECT_TRUE(Guia(" ", Chave(CnpjA, PisA, 1, D(2, 1, 2000)))->Salvar());
  EXPECT_EQ(Linhas("1 = 1"), 0);
}

// The save without a look-up stores what the save with one stores: an absent
// key inserted, a stored one (with or without admission date) updated in one
// statement, nothing under a blank bar code.
TEST_F(GuiaTrabalhadorTest, SaveWithoutLookUpInsertsOrUpdatesAsTheSaveDoes) {
  struct Caso {
    std::string codigo;
    TDataHora admissao;
    int linhas;  // rows under the key after two saves
  };
  const Caso casos[] = {{kCodigo, D(2, 1, 2000), 1}, {kCodigo, DataNula, 1}, {" ", D(2, 1, 2000), 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo + " " + std::to_string(c.admissao));
    db.Executar("DELETE FROM ZQMTBG09_GUIA_INDIVIDUAL");
    const auto chave = Chave(CnpjA, PisA, 1, c.admissao);
    ASSERT_TRUE(Guia(c.codigo, chave)->SalvarSemConsulta());
    EXPECT_EQ(Linhas("NO_EMPREGADO = 'JOSE DA SILVA'"), c.linhas);
    const uint64_t antes = db.Sessao().ContadorComandos();
    ASSERT_TRUE(Guia(c.codigo, chave, "NOVO NOME")->SalvarSemConsulta());
    if (c.linhas) {
      EXPECT_EQ(db.Sessao().ContadorComandos() - antes, 1u);
    }
    EXPECT_EQ(Linhas("NO_EMPREGADO = 'NOVO NOME'"), c.linhas);
    EXPECT_EQ(Linhas("1 = 1"), c.linhas);
  }
}

TEST_F(GuiaTrabalhadorTest, InsertOnlyRefusesAKeyAlreadyStored) {
  const auto chave = Chave(CnpjA, PisA, 1, D(2, 1, 2000));
  ASSERT_TRUE(Guia(kCodigo, chave)->Incluir());
  auto repetida = Guia(kCodigo, chave);
  EXPECT_FALSE(repetida->Incluir());
  EXPECT_TRUE(repetida->CodigoErro.empty());
  EXPECT_TRUE(Guia(kOutroCodigo, chave)->Incluir());
  EXPECT_EQ(Linhas("1 = 1"), 2);
}

// The printing of chosen workers of a guide: the keys compare PIS, admission and
// category by equality (a two-digit category and an absent admission date
// included); other guides' rows never come.
TEST_F(GuiaTrabalhadorTest, KeysNarrowTheWorkersOfAGuide) {
  GuiaEmpresa(kCodigo, CnpjA, "NULL", "NULL");
  GuiaEmpresa(kOutroCodigo, CnpjA, "NULL", "NULL");
  // Seven workers; names in reverse PIS order.
  std::vector<TChaveVinculo> chaves;
  for (int i = 0; i < 7; ++i) {
    const auto c = Chave(CnpjA, 10000000000 + i, i == 3 ? 12 : 1, i == 5 ? DataNula : D(1 + i, 1, 2000));
    chaves.push_back(c);
    ASSERT_TRUE(Guia(kCodigo, c, std::string("NOME ") + char('Z' - i))->Incluir());
    ASSERT_TRUE(Guia(kOutroCodigo, c)->Incluir());
  }
  const auto pis = [](std::initializer_list<int> is) {
    std::vector<int64_t> r;
    for (int i : is) r.push_back(10000000000 + i);
    return r;
  };
  // The same PIS with another category or admission is another link.
  const auto outraCategoria = Chave(CnpjA, 10000000003, 1, D(4, 1, 2000));
  const auto outraAdmissao = Chave(CnpjA, 10000000000, 1, D(9, 9, 1999));

  struct Caso {
    const char* nome;
    std::optional<std::vector<TChaveVinculo>> chaves;
    std::string ordem;
    std::vector<int64_t> esperado;
  };
  const std::vector<Caso> casos = {
      {"every worker, by key", std::nullopt, "", pis({0, 1, 2, 3, 4, 5, 6})},
      {"two keys", std::vector{chaves[4], chaves[1]}, "", pis({1, 4})},
      {"five keys by name", std::vector{chaves[0], chaves[1], chaves[2], chaves[3], chaves[4]}, "NO_EMPREGADO",
       pis({4, 3, 2, 1, 0})},
      {"two-digit category", std::vector{chaves[3]}, "", pis({3})},
      {"absent admission date", std::vector{chaves[5]}, "NO_EMPREGADO", pis({5})},
      {"same PIS, another link", std::vector{outraCategoria, outraAdmissao}, "", {}},
      {"empty list", std::vector<TChaveVinculo>{}, "", {}},
  };
  TGuiaTrabalhador g(db.Sessao());
  g.CodigoBarras = kCodigo;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(g.CarregarPorGuia(c.chaves, c.ordem));
    EXPECT_EQ(Pis(g), c.esperado);
  }
  EXPECT_THROW(g.CarregarPorGuia(std::nullopt, "NO_EMPREGADO DESC, 1"), ENegocio);
}

// A list too long for one statement's text gives the same rows in the same order.
TEST_F(GuiaTrabalhadorTest, ALongKeyListGivesTheListedWorkersInOrder) {
  GuiaEmpresa(kCodigo, CnpjA, "NULL", "NULL");
  std::vector<TChaveVinculo> escolhidas;
  std::vector<int64_t> esperado;
  db.Sessao().IniciarTransacao();
  for (int i = 0; i < 1200; ++i) {
    const auto c = Chave(CnpjA, 10000000000 + i, 1 + i % 3, D(1 + i % 28, 1 + i % 12, 2000));
    ASSERT_TRUE(Guia(kCodigo, c, "NOME " + std::to_string(5000 - i))->Incluir());
    if (i % 3 != 0) {
      escolhidas.push_back(c);
      esperado.push_back(c.Pis);
    }
  }
  db.Sessao().ConfirmarTransacao();
  std::reverse(esperado.begin(), esperado.end());  // by name
  TGuiaTrabalhador g(db.Sessao());
  g.CodigoBarras = kCodigo;
  ASSERT_TRUE(g.CarregarPorGuia(escolhidas, "NO_EMPREGADO"));
  EXPECT_EQ(Pis(g), esperado);
  g.Primeiro();
  EXPECT_EQ(g.Trabalhador().Nome, "NOME 3801");
}

TEST_F(GuiaTrabalhadorTest, SettledGuideIsFoundOnlyWhenSettledAndProcessed) {
  struct Caso {
    const char* nome;
    std::string quitacao, processamento;
    int64_t inscricao;
    bool encontrada;
  };
  const std::vector<Caso> casos = {
      {"not settled yet", "NULL", "NULL", CnpjA, false},
      {"settled, not processed", "'2024-04-11'", "NULL", CnpjA, false},
      {"processed, settlement empty", "NULL", "'2024-04-15'", CnpjA, false},
      {"settled and processed", "'2024-04-11'", "'2024-04-15'", CnpjA, true},
      {"another employer's guide", "'2024-04-11'", "'2024-04-15'", CnpjB, false},
  };
  const auto chave = Chave(CnpjA, PisA, 1, D(2, 1, 2000));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    db.Executar("DELETE FROM ZQMTBG08_GUIA_TOTALIZADORA");
    db.Executar("DELETE FROM ZQMTBG09_GUIA_INDIVIDUAL");
    GuiaEmpresa(kCodigo, c.inscricao, c.quitacao, c.processamento);
    ASSERT_TRUE(Guia(kCodigo, chave)->Incluir());
    auto g = Guia("", chave);
    EXPECT_EQ(g->CarregarGuiaQuitada(), c.encontrada);
    if (c.encontrada) {
      EXPECT_EQ(g->CodigoBarras, kCodigo);
    }
  }
}

// The closing stores each employer's workers under the placeholder line and
// moves them at the employer's close: two employers with a worker of the same
// key never meet on the unique index.
TEST_F(GuiaTrabalhadorTest, BarCodeChangeKeepsTwoEmployersWorkersApart) {
  const std::string placeholder = U::LinhaDigitavel(std::string(44, '9'));
  const auto doA = Chave(CnpjA, PisA, 1, D(2, 1, 2000));
  const auto doB = Chave(CnpjB, PisA, 1, D(2, 1, 2000));
  ASSERT_TRUE(Guia(placeholder, doA)->Incluir());
  ASSERT_TRUE(Guia(placeholder, Chave(CnpjA, PisB, 1, D(2, 1, 2000)))->Incluir());
  auto g = Guia(placeholder, doB);
  ASSERT_TRUE(g->TrocarCodigoBarras(placeholder, kCodigo));
  ASSERT_TRUE(g->Incluir());  // the same key as A's worker, which has moved
  ASSERT_TRUE(g->TrocarCodigoBarras(placeholder, kOutroCodigo));
  EXPECT_EQ(Linhas("CO_BARRAS = " + U::SQLTexto(kCodigo)), 2);
  EXPECT_EQ(Linhas("CO_BARRAS = " + U::SQLTexto(kOutroCodigo)), 1);
  EXPECT_EQ(Linhas("CO_BARRAS = " + U::SQLTexto(placeholder)), 0);
  // Without the move the second employer's worker is refused.
  ASSERT_TRUE(Guia(placeholder, doA)->Incluir());
  EXPECT_FALSE(Guia(placeholder, doB)->Incluir());
}
