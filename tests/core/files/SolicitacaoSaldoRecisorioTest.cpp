// The balance request: its lines for given key records (golden), the screen's
// selection turned into records, and the whole request: registered as a
// generated file of type 7 with its employers and workers, packed, and named
// only once whole; a packing that fails leaves no file and no registration.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/domain/Cenario.h"
#include "domain/Responsavel.h"
#include "envelope/LeitorEnvelope.h"
#include "files/SolicitacaoSaldoRecisorio.h"
#include "support/EscolhaArquivoRoteiro.h"
#include "support/ExecucaoCli.h"

using namespace tuvo;
using namespace tuvo::teste;
namespace fs = std::filesystem;

namespace {

// Builds a 40 record for a worker. The employer name comes from the first three digits of the
// inscription, and the worker name from the PIS digits after the eighth.
TRegRegistro Trabalhador(const std::string& tipo, const std::string& inscricao, const std::string& pis,
                         const std::string& categoria, const std::string& admissao) {
  TRegRegistro r;
  r[RegTipoRegistro] = "40";
  r[RegTipoInscricao] = tipo;
  r[RegInscricao] = inscricao;
  r[RegNome] = "EMPRESA " + inscricao.substr(0, 3);
  r[RegPis] = pis;
  r[RegCategoria] = categoria;
  r[RegDataAdmissao] = admissao;
  r[RegNomeTrabalhador] = "TRABALHADOR " + pis.substr(8);
  return r;
}

// The records follow the file's order, with each employer record followed by its workers. Two of
// the workers share the CNPJ, and one is under the CEI.
TArrRegRegistro Registros() {
  TRegRegistro cabecalho;
  cabecalho[RegTipoRegistro] = "00";
  TRegRegistro empresa;
  empresa[RegTipoRegistro] = "10";
  return {cabecalho,
          empresa,
          Trabalhador("1", "11222333000181", "20000000013", "01", "01022010"),
          Trabalhador("1", "11222333000181", "17000000013", "05", "01032012"),
          empresa,
          Trabalhador("2", "123456789010", "10111111118", "07", "01042014")};
}

}  // namespace

TEST(SolicitacaoSaldoRecisorio, TheLinesOfTwoEmployers) {
  TBancoTeste db(NomeTesteAtual());
  TResponsavel r(db.Sessao());
  r.TipoInscricao = 2;
  r.Inscricao = "123456789010";
  // The callback receives the first 31 characters of the header and returns the 30-character
  // identifier.
  const auto l = TSolicitacaoSaldoRecisorio::MontarLinhas(r, Registros(), D(5, 3, 2024), [](const std::string& t) {
    EXPECT_EQ(t.size(), 31u);
    return std::string(30, '7');
  });
  // Each line is 67 wide and ends with its sequence. An employer line carries the type and the
  // 14-digit inscription. A worker line adds the PIS, category and admission date. The trailer
  // holds 000002, which matches the two employers here.
  const std::vector<std::string> esperado = {
      "02123456789010  05032024ICP   1777777777777777777777777777777000001",
      "1111222333000181          1                                  000002",
      "2111222333000181200000000130101022010                        000003",
      "2111222333000181170000000130501032012                        000004",
      "1200123456789010          1                                  000005",
      "2200123456789010101111111180701042014                        000006",
      "9000002                                                      000007",
  };
  EXPECT_EQ(l, esperado);
  for (const auto& linha : l) EXPECT_EQ(linha.size(), 67u);
}

namespace {

class SolicitacaoSaldoTest : public ::testing::Test {
 protected:
  // CnpjA is the responsible company. CnpjB has two links, with PisB from 2012 and PisA from 2010,
  // and CeiA has one link with PisA.
  void SetUp() override {
    InserirEmpresa(db, 1, CnpjA, "R", "ESCRITORIO CENTRAL");
    InserirEmpresa(db, 1, CnpjB, "E", "PADARIA CENTRAL");
    InserirEmpresa(db, 2, CeiA, "E", "OBRA NOVA");
    InserirTrabalhador(db, PisA, "ANA LIMA");
    InserirTrabalhador(db, PisB, "BRUNO COSTA");
    InserirVinculo(db, Chave(CnpjB, PisB, 1, D(1, 3, 2012)));
    InserirVinculo(db, Chave(CnpjB, PisA, 1, D(1, 2, 2010)));
    InserirVinculo(db, TChaveVinculo(2, CeiA, PisA, 1, D(1, 4, 2014)));
    destino = db.Pasta() / "saida" / "SolicitacaoIS.ZUT";
    fs::create_directories(destino.parent_path());
  }

  TBancoTeste db{NomeTesteAtual()};
  TEscolhaArquivoRoteiro escolha;
  fs::path destino;
};

}  // namespace

TEST_F(SolicitacaoSaldoTest, TheSelectionBecomesRecordsInTheFilesOrder) {
  TSolicitacaoSaldoRecisorio s(db.Sessao(), escolha);
  TArrRegRegistro r;
  // The CEI company first in the list, never looked at; the CNPJ one with one
  // worker picked.
  ASSERT_TRUE(
      s.MontarRegistros({{2, CeiA, std::nullopt}, {1, CnpjB, std::vector{Chave(CnpjB, PisA, 1, D(1, 2, 2010))}}}, r));
  // The CNPJ record comes first even though the CEI company came first in the selection.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0][RegInscricao], std::to_string(CnpjB));
  EXPECT_EQ(r[0][RegPis], std::to_string(PisA));
  EXPECT_EQ(r[1][RegTipoInscricao], "2");
  EXPECT_EQ(r[1][RegNomeTrabalhador], "ANA LIMA");
  // All workers of a company never looked at, by PIS.
  ASSERT_TRUE(s.MontarRegistros({{1, CnpjB, std::nullopt}}, r));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0][RegPis], std::to_string(PisB));

  EXPECT_FALSE(s.MontarRegistros({}, r));
  EXPECT_EQ(s.CodigoErro, "0116");
  // An explicitly empty worker list is refused with 0228, unlike nullopt, and r is left empty.
  EXPECT_FALSE(s.MontarRegistros({{1, CnpjB, std::vector<TChaveVinculo>{}}}, r));
  EXPECT_EQ(s.CodigoErro, "0228");
  EXPECT_TRUE(r.empty());
}

TEST_F(SolicitacaoSaldoTest, TheRequestIsRegisteredPackedAndNamed) {
  TSolicitacaoSaldoRecisorio s(db.Sessao(), escolha);
  TArrRegRegistro r;
  ASSERT_TRUE(s.MontarRegistros({{1, CnpjB, std::nullopt}, {2, CeiA, std::nullopt}}, r));
  escolha.Responder(destino);
  s.Copia = db.Pasta() / "saida" / "SolicitacaoIS.ZU";
  // Both companies' workers are three links, written as three employee rows under two employer
  // rows.
  ASSERT_TRUE(s.GerarSolicitacao(r)) << s.CodigoErro;
  EXPECT_EQ(s.Identificador.size(), 30u);
  ASSERT_EQ(escolha.Pedidos().size(), 1u);
  EXPECT_EQ(escolha.Pedidos()[0].nome, "SolicitacaoIS.ZUT");
  EXPECT_EQ(db.Contar("ZQMTBG13_ARQUIVO WHERE NU_ARQUIVO = 7 AND NU_IDENTIFICADOR_ARQUIVO = '" + s.Identificador + "'"),
            1);
  // Registered at the moment it was made, with its time (not the day's midnight).
  EXPECT_EQ(db.Contar("ZQMTBG13_ARQUIVO WHERE DT_GERACAO_ARQUIVO >= DATEADD(-1 MINUTE TO CURRENT_TIMESTAMP) AND "
                      "DT_GERACAO_ARQUIVO <= CURRENT_TIMESTAMP"),
            1);
  EXPECT_EQ(db.Contar("ZQMTBG15_ENVIO_EMPRESA"), 2);
  EXPECT_EQ(db.Contar("ZQMTBG16_ENVIO_EMPREGADO"), 3);
  const TLeitorEnvelope envelope = TLeitorEnvelope::LerArquivo(destino);
  ASSERT_NE(envelope.Conteudo("SolicitacaoIS.ZU"), nullptr);
  EXPECT_EQ(*envelope.Conteudo("SolicitacaoIS.ZU"), LerArquivo(s.Copia));
  // The copy and the packed content are the same bytes. The identifier sits at offset 31, right
  // after the 31 bytes passed to the identifier callback.
  EXPECT_EQ(LerArquivo(s.Copia).substr(31, 30), s.Identificador);
  // Nothing of the work is left beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(destino.parent_path()), fs::directory_iterator()), 2);
}

TEST_F(SolicitacaoSaldoTest, AFailedPackingLeavesNoFileAndNoRegistration) {
  TSolicitacaoSaldoRecisorio s(db.Sessao(), escolha);
  TArrRegRegistro r;
  ASSERT_TRUE(s.MontarRegistros({{1, CnpjB, std::nullopt}}, r));
  escolha.Responder(destino);
  // The copy is placed in a folder that does not exist, so packing fails with 0489 and no row of
  // any of the three tables is left.
  s.Copia = db.Pasta() / "ausente" / "SolicitacaoIS.ZU";
  EXPECT_FALSE(s.GerarSolicitacao(r));
  EXPECT_EQ(s.CodigoErro, "0489");
  EXPECT_FALSE(fs::exists(destino));
  EXPECT_EQ(db.Contar("ZQMTBG13_ARQUIVO"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG15_ENVIO_EMPRESA"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG16_ENVIO_EMPREGADO"), 0);
}

TEST_F(SolicitacaoSaldoTest, ACancelledChoiceDoesNothing) {
  TSolicitacaoSaldoRecisorio s(db.Sessao(), escolha);
  // No Responder call was made, so the file choice gets no answer. GerarSolicitacao then returns
  // false and records no file.
  EXPECT_FALSE(s.GerarSolicitacao(Registros()));
  EXPECT_EQ(db.Contar("ZQMTBG13_ARQUIVO"), 0);
}
