// The index of stored links read once for a run over many links: the link rules
// answer from it exactly what they answer from their queries, and it keeps
// telling the truth about what the run stores.
#include <gtest/gtest.h>

#include "core/domain/Cenario.h"
#include "domain/IndiceVinculos.h"
#include "domain/Rescisao.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// Every test here starts from four stored links: a and b share PisA, semData has admission date 0,
// and semTrabalhador belongs to PisC, which gets no worker row. Only a gets a complement row,
// stored with 2024 and 4.
class IndiceVinculos : public ::testing::Test {
 protected:
  TBancoTeste db{NomeTesteAtual()};
  const TChaveVinculo a = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  // b, admitted 15/6/2001, is the earliest stored admission of PisA, and the birth-date cases are
  // placed around it.
  const TChaveVinculo b = Chave(CnpjB, PisA, 1, D(15, 6, 2001));
  const TChaveVinculo semData = Chave(CnpjB, PisB, 2, 0);
  const TChaveVinculo semTrabalhador = Chave(CnpjA, PisC, 1, D(1, 1, 1990));

  void SetUp() override {
    InserirEmpresa(db, 1, CnpjA, "E");
    // CnpjA is stored in state "E" and CnpjB in state "R"; the index later counts only CnpjA as an
    // employer.
    InserirEmpresa(db, 1, CnpjB, "R");
    InserirTrabalhador(db, PisA);
    InserirTrabalhador(db, PisB);
    InserirVinculo(db, a);
    InserirVinculo(db, b);
    InserirVinculo(db, semData);
    InserirVinculo(db, semTrabalhador);  // a link of a PIS with no worker row
    InserirComplemento(db, a, 2024, 4);
  }
};

// A link of the rule: the worker (PIS, birth date) and the link's dates.
void Preparar(TVinculo& v, const TChaveVinculo& chave, TDataHora nascimento, TDataHora movimento) {
  v.CarregaRelacionados = false;
  v.DefinirChave(chave);
  v.Trabalhador().Pis = std::to_string(chave.Pis);
  v.Trabalhador().DataNascimento = nascimento;
  v.DataMovimentacao = movimento;
  // The option date copies the key's admission date, so both links of a case carry the same one.
  v.DataOpcao = chave.DataAdmissao();
}

TEST_F(IndiceVinculos, RulesAnswerTheSameAsTheQueries) {
  TIndiceVinculos indice;
  // The index is loaded once, before the loop, and every case shares it, as a run over many links
  // would.
  indice.CarregarArmazenados(db.Sessao());
  struct Caso {
    const char* nome;
    TChaveVinculo chave;
    TDataHora nascimento, movimento;
    const char* codigoAdmissao;
    const char* codigoMovimento;
  };
  // Traced: PisA's stored admissions are 15/6/2001 and 1/2/2010, so a birth in 1980 gives no code,
  // a birth in 2005 falls after 2001 and gives "0443", and a birth on 15/6/2001 itself gives none.
  // PisC's link dates from 1990 but PisC has no worker row, and PisB's only link has no date; both
  // give none. For a, a movement on 31/3/2024 gives "0441" and one on 30/4/2024 gives none.
  const Caso casos[] = {
      {"nascido_antes_de_tudo", Chave(CnpjC, PisA, 1, D(1, 1, 2015)), D(1, 1, 1980), D(1, 3, 2024), "", ""},
      {"nascido_depois_de_um_vinculo", Chave(CnpjC, PisA, 1, D(1, 1, 2015)), D(1, 1, 2005), D(1, 3, 2024), "0443", ""},
      {"no_dia_da_admissao_armazenada", Chave(CnpjC, PisA, 1, D(1, 1, 2015)), D(15, 6, 2001), D(1, 3, 2024), "", ""},
      {"pis_sem_trabalhador", Chave(CnpjC, PisC, 1, D(1, 1, 2015)), D(1, 1, 2000), D(1, 3, 2024), "", ""},
      {"so_vinculo_sem_data", Chave(CnpjC, PisB, 1, D(1, 1, 2015)), D(1, 1, 2000), D(1, 3, 2024), "", ""},
      {"complemento_depois_da_rescisao", a, D(1, 1, 1980), D(31, 3, 2024), "", "0441"},
      {"complemento_no_mes_da_rescisao", a, D(1, 1, 1980), D(30, 4, 2024), "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TIbxUtils& s = db.Sessao();
    TVinculo consulta(s), memoria(s);
    Preparar(consulta, c.chave, c.nascimento, c.movimento);
    Preparar(memoria, c.chave, c.nascimento, c.movimento);
    memoria.DefinirIndice(&indice);
    // Commands are counted over both links' calls, so a total of 2 leaves none for the link backed
    // by the index.
    const uint64_t antes = s.ContadorComandos();
    // Each code is compared right after its rule and before the next rule runs on that link.
    EXPECT_EQ(memoria.ValidarDataAdmissao(true), consulta.ValidarDataAdmissao(true));
    EXPECT_EQ(consulta.CodigoErro, c.codigoAdmissao);
    EXPECT_EQ(memoria.CodigoErro, consulta.CodigoErro);
    EXPECT_EQ(memoria.ValidarDataMovimentacao(), consulta.ValidarDataMovimentacao());
    EXPECT_EQ(consulta.CodigoErro, c.codigoMovimento);
    EXPECT_EQ(memoria.CodigoErro, consulta.CodigoErro);
    EXPECT_EQ(s.ContadorComandos() - antes, 2u);  // the two queries of the link without index
  }
}

TEST_F(IndiceVinculos, AdmissionsOfTheFileByPis) {
  TIndiceVinculos indice;
  // PisA's earliest admission from the file is 1/2/2008; PisB gets only a null and an invalid
  // date, and PisC gets nothing.
  indice.AcrescentarAdmissaoArquivo(PisA, D(1, 2, 2010));
  indice.AcrescentarAdmissaoArquivo(PisA, D(1, 2, 2008));
  indice.AcrescentarAdmissaoArquivo(PisB, DataNula);
  indice.AcrescentarAdmissaoArquivo(PisB, DataInvalida);
  EXPECT_TRUE(indice.Arquivo());
  // The comparison is strict: 2/2/2008 is after 1/2/2008 and answers true, while the same day
  // answers false. PisB's null and invalid dates do not answer true here, nor does PisC with no
  // entries.
  EXPECT_TRUE(indice.AdmissaoArquivoAntes(PisA, D(2, 2, 2008)));
  EXPECT_FALSE(indice.AdmissaoArquivoAntes(PisA, D(1, 2, 2008)));
  EXPECT_FALSE(indice.AdmissaoArquivoAntes(PisB, D(1, 1, 2024)));
  EXPECT_FALSE(indice.AdmissaoArquivoAntes(PisC, D(1, 1, 2024)));

  // The rule's own walk over key records gives the same answer.
  TRegistrosChave registros(2);
  registros[0][0] = registros[1][0] = "40";
  registros[0][4] = registros[1][4] = std::to_string(PisA);
  registros[0][6] = "01022010";
  registros[1][6] = "01022008";
  // The two births sit one day after and exactly on the earliest admission, one on each side of
  // the strict comparison.
  for (const TDataHora nascimento : {D(2, 2, 2008), D(1, 2, 2008)}) {
    TVinculo pelosRegistros(db.Sessao()), peloIndice(db.Sessao());
    Preparar(pelosRegistros, Chave(CnpjC, PisA, 1, D(1, 1, 2015)), nascimento, D(1, 3, 2024));
    Preparar(peloIndice, Chave(CnpjC, PisA, 1, D(1, 1, 2015)), nascimento, D(1, 3, 2024));
    peloIndice.DefinirIndice(&indice);
    EXPECT_EQ(peloIndice.ValidarDataAdmissao(true), pelosRegistros.ValidarDataAdmissao(true, &registros));
    EXPECT_EQ(peloIndice.CodigoErro, pelosRegistros.CodigoErro);
  }
}

TEST_F(IndiceVinculos, StoredLinksAndWhatTheRunAdds) {
  TIndiceVinculos indice;
  // Nothing is answered as stored before CarregarArmazenados has run.
  EXPECT_FALSE(indice.Armazenados());
  indice.CarregarArmazenados(db.Sessao());
  EXPECT_TRUE(indice.Armazenados());
  EXPECT_TRUE(indice.ExisteVinculo(a));
  EXPECT_TRUE(indice.ExisteVinculo(semData));
  EXPECT_TRUE(indice.ExisteVinculo(Chave(CnpjB, PisB, 2, DataNula)));  // no date, however it is held
  // Category 3 was never stored for this employer, PIS and date.
  EXPECT_FALSE(indice.ExisteVinculo(Chave(CnpjA, PisA, 3, D(1, 2, 2010))));
  EXPECT_TRUE(indice.ExisteTrabalhador(PisA));
  // PisC has a stored link but no worker row, and the worker answer here follows the worker rows.
  EXPECT_FALSE(indice.ExisteTrabalhador(PisC));
  EXPECT_TRUE(indice.ExisteEmpresa(1, CnpjA));
  EXPECT_FALSE(indice.ExisteEmpresa(1, CnpjB));  // responsible only: not an employer of the tree
  EXPECT_TRUE(indice.ExistemEmpresas());
  EXPECT_EQ(indice.EntradasArvore(), 5);
  EXPECT_FALSE(indice.TemDependentes(a));
  // The dependents are stored after indice was loaded, so a second index, loaded afterwards, is
  // the one asked.
  InserirDependentes(db, a);
  TIndiceVinculos outro;
  outro.CarregarArmazenados(db.Sessao());
  EXPECT_TRUE(outro.TemDependentes(a));

  const TChaveVinculo novo = Chave(CnpjC, PisC, 1, D(1, 1, 2020));
  // What the run adds is registered in the index directly and answered from then on, alongside
  // what was loaded.
  indice.RegistrarVinculo(novo);
  indice.RegistrarTrabalhador(PisC);
  indice.RegistrarEmpresa(1, CnpjC);
  EXPECT_TRUE(indice.ExisteVinculo(novo));
  EXPECT_TRUE(indice.ExisteTrabalhador(PisC));
  EXPECT_TRUE(indice.ExisteEmpresa(1, CnpjC));
}

// A new link known to be new writes what the checking insert writes.
TEST_F(IndiceVinculos, InsertingAKnownNewLinkStoresTheSame) {
  // Stores a worker with one link in movement "I1", either through the checking Incluir or through
  // IncluirNovo(true, true). Its ASSERT_TRUE returns only from the lambda, so a failed insert is
  // reported but the test goes on.
  auto incluir = [&](const TChaveVinculo& chave, bool conhecido) {
    TTrabalhador t(db.Sessao());
    t.CarregaRelacionados = false;
    t.Pis = std::to_string(chave.Pis);
    t.Nome = "JOSE DA SILVA";
    t.DataNascimento = D(10, 5, 1980);
    TVinculo& v = t.Vinculo();
    v.DefinirChave(chave);
    v.CodigoMovimentacao = "I1";
    v.DataOpcao = chave.DataAdmissao();
    v.Rescisao().IC_TIPO_PNSO_ALMNA = "N";
    ASSERT_TRUE(conhecido ? t.IncluirNovo(true, true) : t.Incluir());
  };
  const TChaveVinculo x = Chave(CnpjC, PisA, 1, D(1, 1, 2020));
  // x and y differ only in category, 1 and 3, so each is a link not yet stored.
  const TChaveVinculo y = Chave(CnpjC, PisA, 3, D(1, 1, 2020));
  const uint64_t antes = db.Sessao().ContadorComandos();
  incluir(x, false);
  // Each count covers one insert: if the checking insert of x issues N commands, the known insert
  // of y must issue N - 4.
  const uint64_t verificando = db.Sessao().ContadorComandos() - antes;
  incluir(y, true);
  const uint64_t conhecendo = db.Sessao().ContadorComandos() - antes - verificando;
  EXPECT_EQ(verificando - conhecendo, 4u);  // two existence queries and two deletes fewer
  auto colunas = [&](const TChaveVinculo& c) {
    auto r = db.Sessao().AbrirConsulta(
        "SELECT V.CO_MOVIMENTACAO, V.DT_OPCAO, V.IC_ESTADO_MOVIMENTO, V.IC_CONSIGNADO, R.IC_TIPO_PNSO_ALMNA, "
        "R.IC_ORIGEM_SALDO_RESCISORIO FROM ZQMTBG04_VINCULO_EMPREGATICIO V JOIN ZQMTBG06_INFORMACAO_RESCISAO R ON " +
        TChaveVinculo::Juncao("V", "R") + " WHERE " + c.Condicao("V."));
    std::string s;
    // The row's columns are joined with "|" into one string, so the two links are compared column
    // by column in a single check.
    for (size_t i = 0; i < r->Colunas().size(); ++i) s += r->Campo(i).AsString() + "|";
    return s;
  };
  EXPECT_EQ(colunas(x), colunas(y));
  // Two empty strings would also compare equal; this rules that out.
  EXPECT_NE(colunas(x), "");
}

}  // namespace
