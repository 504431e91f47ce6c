// The identification-key occurrence consultation's flow: the three levels, the
// PIS search (typed keys never reach the SQL as text), and the deletes by file
// and by company line, asked with ZU0036 and taking the lower levels along in
// one transaction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/domain/Cenario.h"
#include "flows/FluxoOcorrenciaChave.h"
#include "records/EmpregadoHmlgo.h"
#include "records/EmpresaHmlgo.h"
#include "records/ResponsavelHmlgo.h"
#include "support/MensageiroRoteiro.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

class FluxoOcorrenciaChave : public ::testing::Test {
 protected:
  // A file of a responsible with a company at each line; PisA and PisB under
  // each company, PisC only under the last.
  std::string Arquivo(TDataHora recebimento, const std::vector<int>& linhas, const std::string& estado = "1") {
    // The responsible's Identificador is read only after Incluir and copied into every company and
    // worker row, which ties the three levels of one file together.
    TResponsavelHmlgo r(db.Sessao());
    r.TipoInscricao = 1;
    r.Inscricao = CnpjA;
    r.RazaoSocial = "ESCRITORIO CENTRAL";
    r.DataRetorno = recebimento;
    r.Estado = estado;
    EXPECT_TRUE(r.Incluir());
    int linhaTrabalhador = 0;
    for (int linha : linhas) {
      TEmpresaHmlgo e(db.Sessao());
      e.Identificador = r.Identificador;
      e.LinhaEmpresa = linha;
      e.TipoInscricao = 2;
      e.Inscricao = CeiA;
      e.RazaoSocial = "OBRA " + std::to_string(linha);
      EXPECT_TRUE(e.Incluir());
      std::vector<int64_t> pis = {PisA, PisB};
      // Only the last company line gets PisC. A file with lines {2, 5} therefore holds 1
      // responsible, 2 companies and 2 + 3 workers, which is the 8 rows the tests expect.
      if (linha == linhas.back()) pis.push_back(PisC);
      for (int64_t p : pis) {
        TEmpregadoHmlgo t(db.Sessao());
        t.Identificador = r.Identificador;
        t.LinhaEmpresa = linha;
        t.Pis = p;
        t.LinhaEmpregado = linha * 10 + ++linhaTrabalhador;
        t.DataAdmissao = D(2, 1, 2020);
        t.Categoria = 1;
        t.Nome = "TRABALHADOR " + std::to_string(p);
        EXPECT_TRUE(t.Incluir());
      }
    }
    return r.Identificador;
  }
  // Sums the rows that carry this identifier in the responsible, company and worker tables.
  int Linhas(const std::string& id) {
    int n = 0;
    for (const char* t : {"ZQMTBG19_RESPONSAVEL_HMLGO", "ZQMTBG20_EMPRESA_HMLGO", "ZQMTBG21_EMPREGADO_HMLGO"})
      n += db.Contar(std::string(t) + " WHERE NU_IDENTIFICADOR_ARQUIVO = '" + id + "'");
    return n;
  }

  TBancoTeste db{NomeTesteAtual()};
  TMensageiroRoteiro msg;
  TFluxoOcorrenciaChave fluxo{db.Sessao(), msg};
};

// The older file comes first even though it was added second. State "0" reads "Sem Procuração" and
// "2" reads "Rejeitado". The company's CEI is shown as plain digits, while the CNPJ is punctuated.
TEST_F(FluxoOcorrenciaChave, ReadsTheThreeLevels) {
  const std::string novo = Arquivo(D(20, 3, 2024), {2, 5}, "2");
  const std::string velho = Arquivo(D(1, 3, 2024), {3}, "0");
  const auto resp = fluxo.Responsaveis();
  ASSERT_EQ(resp.size(), 2u);
  EXPECT_EQ(resp[0].identificador, velho);
  EXPECT_EQ(resp[0].NomeSituacao(), "Sem Procuração");
  EXPECT_EQ(resp[1].NomeSituacao(), "Rejeitado");
  EXPECT_EQ(resp[1].InscricaoTexto(), "11.222.333/0001-81");
  const auto empresas = fluxo.Empresas(novo);
  ASSERT_EQ(empresas.size(), 2u);
  EXPECT_EQ(empresas[1].linha, 5);
  EXPECT_EQ(empresas[1].InscricaoTexto(), "123456789010");
  EXPECT_EQ(fluxo.Trabalhadores(novo, 5).size(), 3u);
  EXPECT_EQ(fluxo.Trabalhadores(novo, 2).size(), 2u);
  // An identifier shaped like an SQL condition matches no file, so no company is returned.
  EXPECT_TRUE(fluxo.Empresas("1' OR '1'='1").empty());
}

TEST_F(FluxoOcorrenciaChave, PisSearchFindsItsCompanyLineAndNothingForOtherText) {
  const std::string id = Arquivo(D(20, 3, 2024), {2, 5});
  const auto achado = fluxo.LocalizarPis("101.11111.11-8");
  ASSERT_TRUE(achado);
  EXPECT_EQ(achado->identificador, id);
  EXPECT_EQ(achado->linhaEmpresa, 5);
  // A quote, a wildcard, 3000 digits, empty text and a well-formed PIS that no row holds each give
  // no hit.
  for (const std::string& texto :
       std::vector<std::string>{"1' OR '1'='1", "%", std::string(3000, '1'), "", "99999999999"})
    EXPECT_FALSE(fluxo.LocalizarPis(texto)) << texto.substr(0, 20);
}

TEST_F(FluxoOcorrenciaChave, FileDeleteAsksZu0036AndTakesEveryLevel) {
  const std::string a = Arquivo(D(20, 3, 2024), {2, 5});
  const std::string b = Arquivo(D(21, 3, 2024), {1});
  // No answer is queued yet, so the ZU0036 question goes unanswered. The result is NaoConfirmado,
  // the default button is No, and all 8 rows remain.
  auto r = fluxo.ExcluirArquivos({a});
  EXPECT_EQ(r.desfecho, DesfechoExclusaoOcorrencia::NaoConfirmado);
  EXPECT_EQ(msg.Ultima().texto.substr(0, 6), "ZU0036");
  EXPECT_EQ(msg.Ultima().botaoPadrao, ui::BotaoNao);
  EXPECT_EQ(Linhas(a), 8);
  msg.Responder(ui::ResultadoSim);
  r = fluxo.ExcluirArquivos({a, b});
  EXPECT_EQ(r.desfecho, DesfechoExclusaoOcorrencia::Feito);
  // excluidos counts files, not rows: two files give 2.
  EXPECT_EQ(r.excluidos, 2);
  EXPECT_EQ(Linhas(a) + Linhas(b), 0);
  EXPECT_TRUE(fluxo.Responsaveis().empty());
}

TEST_F(FluxoOcorrenciaChave, CompanyDeleteTakesTheLineWithItsWorkersOrTheWholeFile) {
  const std::string id = Arquivo(D(20, 3, 2024), {2, 5});
  msg.Responder(ui::ResultadoSim);
  EXPECT_EQ(fluxo.ExcluirEmpresas(id, {5}, false).excluidos, 1);
  EXPECT_EQ(Linhas(id), 1 + 1 + 2);
  msg.Responder(ui::ResultadoSim);
  // With the flag set, deleting the remaining line leaves no row of the file at all, the
  // responsible included.
  EXPECT_EQ(fluxo.ExcluirEmpresas(id, {2}, true).desfecho, DesfechoExclusaoOcorrencia::Feito);
  EXPECT_EQ(Linhas(id), 0);
}

// A typed identifier no file can have (longer than the column, or with a
// character the database cannot hold) deletes nothing and is no database error.
TEST_F(FluxoOcorrenciaChave, AnIdentifierNoFileCanHaveDeletesNothing) {
  const std::string id = Arquivo(D(20, 3, 2024), {2, 5});
  // The keys are the real id with one extra character, 300 digits, and text outside plain ASCII.
  // Each one is still asked about, ends Feito and deletes 0.
  for (const std::string& chave : {id + "1", std::string(300, '7'), std::string("日本")}) {
    SCOPED_TRACE(chave.substr(0, 40));
    msg.Responder(ui::ResultadoSim);
    const auto arquivos = fluxo.ExcluirArquivos({chave});
    EXPECT_EQ(arquivos.desfecho, DesfechoExclusaoOcorrencia::Feito);
    EXPECT_EQ(arquivos.excluidos, 0);
    msg.Responder(ui::ResultadoSim);
    const auto empresas = fluxo.ExcluirEmpresas(chave, {2}, false);
    EXPECT_EQ(empresas.desfecho, DesfechoExclusaoOcorrencia::Feito);
    EXPECT_EQ(empresas.excluidos, 0);
  }
  EXPECT_EQ(Linhas(id), 8);
}

TEST_F(FluxoOcorrenciaChave, FailedDeleteLeavesEveryLevel) {
  const std::string id = Arquivo(D(20, 3, 2024), {2, 5});
  // The trigger raises an exception on every delete from the responsible table, so the file delete
  // fails inside the database. It reports FalhaBanco with ZU0144, and all 8 rows are still
  // present, the lower levels included.
  db.Executar("CREATE EXCEPTION E_TESTE_FALHA 'falha de teste'");
  db.Executar(
      "CREATE TRIGGER T_TESTE_FALHA FOR ZQMTBG19_RESPONSAVEL_HMLGO BEFORE DELETE AS BEGIN EXCEPTION E_TESTE_FALHA; "
      "END");
  msg.Responder(ui::ResultadoSim);
  const auto r = fluxo.ExcluirArquivos({id});
  EXPECT_EQ(r.desfecho, DesfechoExclusaoOcorrencia::FalhaBanco);
  EXPECT_EQ(r.codigo, "ZU0144");
  EXPECT_EQ(Linhas(id), 8);
}

}  // namespace
