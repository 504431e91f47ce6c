// The orders the consultations print in: the names of each report's keys (an
// unknown key or direction refused), and, over one small database, each key
// of each report putting the rows in its order both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "persistence/ENegocio.h"
#include "persistence/IbxUtils.h"
#include "records/GuiaEmpresa.h"
#include "reports/LinhaGuia.h"
#include "reports/REL_Padrao_Recolhimento.h"
#include "reports/RelArquivosEnviados.h"
#include "reports/RelGuiaTotalizadora.h"
#include "reports/RelOcorrenciaChaveIdentificacao.h"
#include "reports/RelSaldoEmpresa.h"
#include "support/BancoTeste.h"

using namespace tuvo;
using namespace tuvo::teste;

// Every case is read against the guide report's own fixed list of keys.
TEST(OrdemRelatorio, ReadsTheNamesOfTheFixedListAndRefusesAnyOther) {
  const auto chaves = TRelGuiaTotalizadora::Ordens();
  struct Caso {
    const char* texto;
    std::optional<TOrdemGuias> esperada;
  };
  // A bare name means ascending. The column name, a blank-separated direction, an unknown
  // direction, a third part, another case, an empty text and a missing name are all refused.
  const Caso casos[] = {
      {"name", TOrdemGuias{OrdemGuias::RazaoSocial, DirecaoOrdem::Crescente}},
      {"name:asc", TOrdemGuias{OrdemGuias::RazaoSocial, DirecaoOrdem::Crescente}},
      {"inscription:desc", TOrdemGuias{OrdemGuias::Inscricao, DirecaoOrdem::Decrescente}},
      {"barcode:desc", TOrdemGuias{OrdemGuias::CodigoBarras, DirecaoOrdem::Decrescente}},
      {"NO_RAZAO_SOCIAL", std::nullopt},
      {"name DESC", std::nullopt},
      {"name:down", std::nullopt},
      {"name:desc:asc", std::nullopt},
      {"Name", std::nullopt},
      {"", std::nullopt},
      {":desc", std::nullopt},
  };
  for (const auto& c : casos) EXPECT_EQ(LerOrdem(chaves, c.texto), c.esperada) << c.texto;
  // The names are joined by "|" in the order of the list, not alphabetically.
  EXPECT_EQ(NomesOrdem(chaves), "inscription|name|barcode");
  // The SQL term is the key's column followed by DESC for the descending direction.
  EXPECT_EQ(TermoOrdem(chaves, TOrdemGuias{OrdemGuias::RazaoSocial, DirecaoOrdem::Decrescente}),
            "NO_RAZAO_SOCIAL DESC");
  // A key outside the list never becomes SQL.
  EXPECT_THROW(TermoOrdem(chaves, TOrdemGuias{static_cast<OrdemGuias>(7)}), ENegocio);
}

namespace {

// Three rows of each report whose keys sort them differently: the "_A", "_B",
// "_C" names are alphabetical, every other key puts them in another order.
class OrdemRelatorioTest : public ::testing::Test {
 protected:
  // Every key of every report gives its three rows a different permutation, and no two rows tie on
  // any key. So a wrong or ignored key, or a lost direction, shows up as a wrong string of
  // letters.
  void SetUp() override {
    for (const char* sql : {
             // Guides: inscription B, C, A; bar code C, A, B.
             "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, "
             "NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO) VALUES ('CB2', 1, 300, 'GUIA_A', 1)",
             "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, "
             "NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO) VALUES ('CB3', 1, 100, 'GUIA_B', 1)",
             "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, "
             "NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO) VALUES ('CB1', 1, 200, 'GUIA_C', 1)",
             // Receipts of guide CB1: PIS C, A, B; admission B, C, A; category A, C, B.
             "INSERT INTO ZQMTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, "
             "NO_EMPREGADO) VALUES ('CB1', 20000000000, '2012-01-01', 1, 'RECIBO_A')",
             "INSERT INTO ZQMTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, "
             "NO_EMPREGADO) VALUES ('CB1', 30000000000, '2010-01-01', 5, 'RECIBO_B')",
             "INSERT INTO ZQMTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, "
             "NO_EMPREGADO) VALUES ('CB1', 10000000000, '2011-01-01', 3, 'RECIBO_C')",
             // Accounts: PIS C, A, B; admission B, C, A; balance A, C, B.
             "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
             "VALUES (1, 11222333000181, 'PADARIA', 'E')",
             "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
             "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, "
             "VR_SALDO_RESCISORIO) VALUES (1, 11222333000181, 20000000000, 1, '2012-01-01', 'SALDO_A', 1, 0, 100)",
             "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
             "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, "
             "VR_SALDO_RESCISORIO) VALUES (1, 11222333000181, 30000000000, 1, '2010-01-01', 'SALDO_B', 2, 0, 300)",
             "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
             "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, "
             "VR_SALDO_RESCISORIO) VALUES (1, 11222333000181, 10000000000, 1, '2011-01-01', 'SALDO_C', 3, 0, 200)",
             // A rescission file: employers by inscription C, A, B; total B, A,
             // C; bar code B, C, A. The workers of ENVIO_A: PIS C, A, B;
             // admission B, C, A; value A, C, B.
             "INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, NU_ARQUIVO) "
             "VALUES ('202403011030150001234567890001', 'P1', 3)",
             "INSERT INTO ZQMTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
             "NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, CO_BARRAS_ENVIO_EMPRESA) "
             "VALUES ('202403011030150001234567890001', 1, 300, 'ENVIO_A', 20, 'B3')",
             "INSERT INTO ZQMTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
             "NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, CO_BARRAS_ENVIO_EMPRESA) "
             "VALUES ('202403011030150001234567890001', 1, 400, 'ENVIO_B', 10, 'B1')",
             "INSERT INTO ZQMTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
             "NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, CO_BARRAS_ENVIO_EMPRESA) "
             "VALUES ('202403011030150001234567890001', 1, 200, 'ENVIO_C', 30, 'B2')",
             "INSERT INTO ZQMTBG16_ENVIO_EMPREGADO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
             "NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, "
             "VR_TOTAL_RECOLHIDO) VALUES ('202403011030150001234567890001', 1, 300, 20000000000, 1, '2012-01-01', "
             "'ENVIADO_A', 100)",
             "INSERT INTO ZQMTBG16_ENVIO_EMPREGADO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
             "NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, "
             "VR_TOTAL_RECOLHIDO) VALUES ('202403011030150001234567890001', 1, 300, 30000000000, 1, '2010-01-01', "
             "'ENVIADO_B', 300)",
             "INSERT INTO ZQMTBG16_ENVIO_EMPREGADO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
             "NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, "
             "VR_TOTAL_RECOLHIDO) VALUES ('202403011030150001234567890001', 1, 300, 10000000000, 1, '2011-01-01', "
             "'ENVIADO_C', 200)",
             // Key occurrences: companies in file order B, C, A; inscription B, A,
             // C; identifier C, A, B. The workers of CHAVE_B in file order B, C,
             // A; PIS C, A, B; admission A, C, B; category C, B, A.
             "INSERT INTO ZQMTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_RESPONSA, "
             "NU_INSCRICAO_RESPONSAVEL, NO_RAZAO_SOCIAL, IC_ESTADO_HMLGO) "
             "VALUES ('202403011030150001234567890011', 1, '11222333000181', 'ESCRITORIO', '1')",
             "INSERT INTO ZQMTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
             "NU_IDENTIFICADOR_GUIA, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL) "
             "VALUES ('202403011030150001234567890011', 2, 30, 1, 100, 'CHAVE_B')",
             "INSERT INTO ZQMTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
             "NU_IDENTIFICADOR_GUIA, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL) "
             "VALUES ('202403011030150001234567890011', 3, 10, 1, 300, 'CHAVE_C')",
             "INSERT INTO ZQMTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
             "NU_IDENTIFICADOR_GUIA, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL) "
             "VALUES ('202403011030150001234567890011', 4, 20, 1, 200, 'CHAVE_A')",
             "INSERT INTO ZQMTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
             "NU_LINHA_ARQUIVO_EMPREGADO, NU_PIS, DT_ADMISSAO, NU_CATEGORIA, NO_EMPREGADO, CO_MENSAGEM) "
             "VALUES ('202403011030150001234567890011', 2, 5, 30000000000, '2012-01-01', 3, 'OCOR_B', 'A01')",
             "INSERT INTO ZQMTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
             "NU_LINHA_ARQUIVO_EMPREGADO, NU_PIS, DT_ADMISSAO, NU_CATEGORIA, NO_EMPREGADO, CO_MENSAGEM) "
             "VALUES ('202403011030150001234567890011', 2, 6, 10000000000, '2011-01-01', 1, 'OCOR_C', 'A01')",
             "INSERT INTO ZQMTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
             "NU_LINHA_ARQUIVO_EMPREGADO, NU_PIS, DT_ADMISSAO, NU_CATEGORIA, NO_EMPREGADO, CO_MENSAGEM) "
             "VALUES ('202403011030150001234567890011', 2, 7, 20000000000, '2010-01-01', 5, 'OCOR_A', 'A01')",
         })
      db.Executar(sql);
  }

  // The texts of the report's bands, in order.
  static std::string Textos(const TRelatorio& r) {
    // Elements are read through ParaCadaElemento, not the elementos vector, so bands already in
    // compact form, whose vector is empty, still give their texts.
    std::string t;
    for (const auto& b : r.bandas) b.ParaCadaElemento([&](const TElementoRelatorio& e) { t += e.texto + "\n"; });
    return t;
  }

  // The names of `prefixo` + "A".."C" in the order they first appear.
  static std::string Ordem(const std::string& textos, const std::string& prefixo) {
    // Each letter is paired with the first byte position of its name and the pairs are sorted by
    // position. Names never found are left out. For example, "GUIA_B" at 0 and "GUIA_A" at 7 give
    // "BA".
    std::vector<std::pair<size_t, char>> vistos;
    for (char c : {'A', 'B', 'C'})
      if (const auto p = textos.find(prefixo + c); p != std::string::npos) vistos.emplace_back(p, c);
    std::sort(vistos.begin(), vistos.end());
    std::string r;
    for (const auto& v : vistos) r += v.second;
    return r;
  }

  // Each test of the fixture gets a database of its own, named after the running test, so the rows
  // of SetUp never mix with another test's.
  TBancoTeste db{NomeTesteAtual()};
  // One default issue shared by every report built in the second test.
  TEmissao emissao;
};

}  // namespace

// Each factory below binds a report and one key and returns a function of the direction that
// builds the report from the fixture's rows and returns the order its names print in. The
// functions hold the session by reference, so they must be called before the fixture's database is
// destroyed.
TEST_F(OrdemRelatorioTest, EachKeyOfEachReportOrdersItsRowsBothWays) {
  TIbxUtils& s = db.Sessao();
  using D = DirecaoOrdem;
  auto guias = [&](OrdemGuias c) {
    return [&s, c](D d) {
      TRelGuiaTotalizadora rel(s);
      // All three bar codes are given, so the report covers every guide, and only the key and
      // direction decide the order.
      EXPECT_EQ(rel.Montar(rel.EntradasDe({"CB1", "CB2", "CB3"}), {c, d}, TEmissao{}), SituacaoRelatorio::Pronto);
      return Ordem(Textos(rel.Relatorio()), "GUIA_");
    };
  };
  auto recibos = [&](OrdemRecibos c) {
    return [&s, c](D d) {
      TREL_Padrao_Recolhimento rel(s);
      // With no list of keys every receipt of guide CB1 is printed, so all three names are
      // expected.
      EXPECT_EQ(rel.Montar("CB1", std::nullopt, TOrdemRecibos{c, d}, TEmissao{}), SituacaoRelatorio::Pronto);
      return Ordem(Textos(rel.Relatorio()), "RECIBO_");
    };
  };
  auto saldos = [&](OrdemSaldos c) {
    return [&s, c](D d) {
      TRelSaldoEmpresa rel(s);
      // Type 1 and this inscription are the company inserted by SetUp, which owns all three
      // accounts.
      EXPECT_EQ(rel.Montar(1, 11222333000181, {c, d}, TEmissao{}), SituacaoRelatorio::Pronto);
      return Ordem(Textos(rel.Relatorio()), "SALDO_");
    };
  };
  // The given order is copied and its direction replaced at both levels by the one asked for. The
  // workers' level is touched only when present, so an order left without it keeps the workers in
  // their own order.
  auto enviado = [&](TOrdemArquivoEnviado o, const std::string& prefixo) {
    return [&s, o, prefixo](D d) {
      TOrdemArquivoEnviado ordem = o;
      ordem.empresas.direcao = d;
      if (ordem.trabalhadores) ordem.trabalhadores->direcao = d;
      TRelArquivosEnviados rel(s);
      // This identifier is the rescission file of SetUp, and no selection of employers is passed.
      EXPECT_EQ(rel.Montar("202403011030150001234567890001", {}, ordem, TEmissao{}), SituacaoRelatorio::Pronto);
      return Ordem(Textos(rel.Relatorio()), prefixo);
    };
  };
  // Only the employers are ordered, and the names read are the employers'.
  auto empresasEnvio = [&](OrdemEmpresasEnvio c) { return enviado({{c}, std::nullopt}, "ENVIO_"); };
  auto trabalhadoresEnvio = [&](OrdemTrabalhadoresEnvio c) {
    // The employers get a default order and the workers the key under test. Every worker belongs
    // to ENVIO_A, so the employers' order cannot change the workers' letters.
    return enviado({{}, TOrdemRelatorio<OrdemTrabalhadoresEnvio>{c}}, "ENVIADO_");
  };
  // Here both levels are optional, and the direction is set only on the levels the case supplies.
  auto chave = [&](TOrdemOcorrenciaChave o, const std::string& prefixo) {
    return [&s, o, prefixo](D d) {
      TOrdemOcorrenciaChave ordem = o;
      if (ordem.empresas) ordem.empresas->direcao = d;
      if (ordem.trabalhadores) ordem.trabalhadores->direcao = d;
      TRelOcorrenciaChaveIdentificacao rel(s);
      // This identifier is the key occurrence file, and both selections are left empty.
      EXPECT_EQ(rel.Montar("202403011030150001234567890011", {}, {}, ordem, TEmissao{}), SituacaoRelatorio::Pronto);
      return Ordem(Textos(rel.Relatorio()), prefixo);
    };
  };
  auto empresasChave = [&](OrdemEmpresasChave c) {
    return chave({TOrdemRelatorio<OrdemEmpresasChave>{c}, std::nullopt}, "CHAVE_");
  };
  // All three workers belong to CHAVE_B, so ordering them alone decides the "OCOR_" letters.
  auto trabalhadoresChave = [&](OrdemTrabalhadoresChave c) {
    return chave({std::nullopt, TOrdemRelatorio<OrdemTrabalhadoresChave>{c}}, "OCOR_");
  };

  struct Caso {
    const char* nome;
    std::function<std::string(D)> montar;
    const char* crescente;  // descending is the reverse
  };
  // Each expected string follows from the fixture's values. For guide inscription, 100 is GUIA_B,
  // 200 is GUIA_C and 300 is GUIA_A, giving "BCA" ascending and "ACB" descending.
  const Caso casos[] = {
      {"guide inscription", guias(OrdemGuias::Inscricao), "BCA"},
      {"guide name", guias(OrdemGuias::RazaoSocial), "ABC"},
      {"guide bar code", guias(OrdemGuias::CodigoBarras), "CAB"},
      {"receipt PIS", recibos(OrdemRecibos::Pis), "CAB"},
      {"receipt name", recibos(OrdemRecibos::Nome), "ABC"},
      {"receipt admission", recibos(OrdemRecibos::Admissao), "BCA"},
      {"receipt category", recibos(OrdemRecibos::Categoria), "ACB"},
      {"balance PIS", saldos(OrdemSaldos::Pis), "CAB"},
      {"balance name", saldos(OrdemSaldos::Nome), "ABC"},
      {"balance admission", saldos(OrdemSaldos::Admissao), "BCA"},
      {"balance amount", saldos(OrdemSaldos::Saldo), "ACB"},
      {"sent employer inscription", empresasEnvio(OrdemEmpresasEnvio::Inscricao), "CAB"},
      {"sent employer name", empresasEnvio(OrdemEmpresasEnvio::RazaoSocial), "ABC"},
      {"sent employer total", empresasEnvio(OrdemEmpresasEnvio::Total), "BAC"},
      {"sent employer bar code", empresasEnvio(OrdemEmpresasEnvio::CodigoBarras), "BCA"},
      {"sent worker PIS", trabalhadoresEnvio(OrdemTrabalhadoresEnvio::Pis), "CAB"},
      {"sent worker name", trabalhadoresEnvio(OrdemTrabalhadoresEnvio::Nome), "ABC"},
      {"sent worker admission", trabalhadoresEnvio(OrdemTrabalhadoresEnvio::Admissao), "BCA"},
      {"sent worker value", trabalhadoresEnvio(OrdemTrabalhadoresEnvio::Valor), "ACB"},
      {"key company inscription", empresasChave(OrdemEmpresasChave::Inscricao), "BAC"},
      {"key company name", empresasChave(OrdemEmpresasChave::RazaoSocial), "ABC"},
      {"key company identifier", empresasChave(OrdemEmpresasChave::Identificador), "CAB"},
      {"key worker PIS", trabalhadoresChave(OrdemTrabalhadoresChave::Pis), "CAB"},
      {"key worker name", trabalhadoresChave(OrdemTrabalhadoresChave::Nome), "ABC"},
      {"key worker admission", trabalhadoresChave(OrdemTrabalhadoresChave::Admissao), "ACB"},
      {"key worker category", trabalhadoresChave(OrdemTrabalhadoresChave::Categoria), "CBA"},
  };
  // Reversing is the expected descending order only because no key ties, and each report is built
  // fresh for each direction.
  for (const auto& c : casos) {
    std::string decrescente = c.crescente;
    std::reverse(decrescente.begin(), decrescente.end());
    EXPECT_EQ(c.montar(D::Crescente), c.crescente) << c.nome;
    EXPECT_EQ(c.montar(D::Decrescente), decrescente) << c.nome;
  }
}

// Passing no order must not fall back to a default key. Each listing keeps its own order, which
// here differs from the name order in every case but the sent workers.
TEST_F(OrdemRelatorioTest, WithoutAnOrderTheListingsKeepTheirOwn) {
  // The sent file by inscription and its workers by name; the occurrences in
  // file order; listed receipts in the order of their keys.
  TRelArquivosEnviados enviado(db.Sessao());
  ASSERT_EQ(enviado.Montar("202403011030150001234567890001", {}, std::nullopt, emissao), SituacaoRelatorio::Pronto);
  // Employers by inscription: 200 is ENVIO_C, 300 is ENVIO_A and 400 is ENVIO_B.
  EXPECT_EQ(Ordem(Textos(enviado.Relatorio()), "ENVIO_"), "CAB");
  EXPECT_EQ(Ordem(Textos(enviado.Relatorio()), "ENVIADO_"), "ABC");
  TRelOcorrenciaChaveIdentificacao chave(db.Sessao());
  ASSERT_EQ(chave.Montar("202403011030150001234567890011", {}, {}, {}, emissao), SituacaoRelatorio::Pronto);
  EXPECT_EQ(Ordem(Textos(chave.Relatorio()), "CHAVE_"), "BCA");
  EXPECT_EQ(Ordem(Textos(chave.Relatorio()), "OCOR_"), "BCA");

  // The first key matches RECIBO_B's PIS, category and admission and the second RECIBO_A's, so
  // RECIBO_C is left out of the listing.
  const std::vector<TChaveVinculo> chaves = {{0, 0, 30000000000, 5, datas::CodificarData(2010, 1, 1)},
                                             {0, 0, 20000000000, 1, datas::CodificarData(2012, 1, 1)}};
  TREL_Padrao_Recolhimento recibos(db.Sessao());
  ASSERT_EQ(recibos.Montar("CB1", chaves, std::nullopt, emissao), SituacaoRelatorio::Pronto);
  // Listed receipts keep the order of the keys, not the order of their names.
  EXPECT_EQ(Ordem(Textos(recibos.Relatorio()), "RECIBO_"), "BA");
  // With an order the listed workers follow it.
  ASSERT_EQ(recibos.Montar("CB1", chaves, TOrdemRecibos{OrdemRecibos::Nome}, emissao), SituacaoRelatorio::Pronto);
  // The same report object is built again, now ordered by name, and the same two receipts print
  // alphabetically.
  EXPECT_EQ(Ordem(Textos(recibos.Relatorio()), "RECIBO_"), "AB");
}

// The report's order is compared with the order the database itself returns for each key's term,
// so NULLs, blanks, case and accents are ordered by the database's rules and not by any order
// computed here.
TEST(OrdemGuiasTest, GuidesComeInTheOrderTheDatabaseGivesThem) {
  // Keys that sort differently by bytes, by letters and by blanks: NULL and
  // empty names, case, accents, trailing blanks (equal to none, so the bar code
  // decides), a control character below the blank; NULL, zero, negative and
  // long inscriptions, and ties. The codes do not check, so the report lists
  // its pages' lines among the invalid ones, in page order.
  TBancoTeste db{"OrdemGuiasTest"};
  struct Guia {
    const char* codigo;
    const char* nome;  // nullptr: NULL
    const char* inscricao;
  };
  // The inscriptions are spliced into the SQL unquoted, so "NULL" becomes a NULL and "-1" a
  // negative number. Several guides tie on inscription 5 or 12, and CB08 carries a trailing blank
  // in its bar code.
  const Guia guias[] = {
      {"CB09", "B", "5"},     {"CB01", nullptr, "NULL"}, {"CB05", "", "0"},
      {"CB03", "a", "-1"},    {"CB12", "Á", "5"},        {"CB07", "AB ", "99999999999999"},
      {"CB02", "AB", "NULL"}, {"CB11", "AB\x01", "12"},  {"CB04", "ÇÃO", "12"},
      {"CB10", " A", "3"},    {"CB06", "Z", "5"},        {"CB08 ", "é", "7"},
  };
  std::vector<std::string> codigos;
  for (const auto& g : guias) {
    // A nullptr name becomes NULL in the statement, and any other name is quoted as it stands.
    db.Executar(std::string("INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NO_RAZAO_SOCIAL, "
                            "NU_INSCRICAO_GUIA) VALUES ('") +
                g.codigo + "', " + (g.nome ? "'" + std::string(g.nome) + "'" : std::string("NULL")) + ", " +
                g.inscricao + ")");
    // Each code, trailing blank included, is kept for the lookups that follow.
    codigos.push_back(g.codigo);
  }
  TIbxUtils& s = db.Sessao();
  TRelGuiaTotalizadora rel(s);
  // Every code must give one entry, even the one with a trailing blank, or the comparison below
  // would run over fewer guides.
  const auto entradas = rel.EntradasDe(codigos);
  ASSERT_EQ(entradas.size(), std::size(guias));
  // Both directions of every key of the fixed list are checked, each against a fresh load from the
  // database.
  for (const auto& chave : TRelGuiaTotalizadora::Ordens()) {
    for (const auto direcao : {DirecaoOrdem::Crescente, DirecaoOrdem::Decrescente}) {
      TGuiaEmpresa g(s);
      // The key's SQL term and the descending flag are the ones the report is expected to hand to
      // the database.
      ASSERT_TRUE(g.CarregarPorCodigosBarras(codigos, chave.termo, direcao == DirecaoOrdem::Decrescente));
      std::vector<std::string> doBanco;
      // Each guide is turned into its line the same way the report lists it, so the two sequences
      // compare text for text.
      for (g.Primeiro(); !g.Fim(); g.Proximo()) doBanco.push_back(TLinhaGuia(g.CodigoBarras).Linha());
      ASSERT_EQ(rel.Montar(entradas, {chave.coluna, direcao}, TEmissao{}), SituacaoRelatorio::Pronto);
      // Equal sequences mean the report lists its invalid lines in the database's order for that
      // key and direction.
      EXPECT_EQ(rel.LinhasInvalidas(), doBanco) << chave.nome << (direcao == DirecaoOrdem::Decrescente ? " desc" : "");
    }
  }
}
