// The rescission file of a movement that has every case its records know: two
// CNPJ employers and a CEI one, a consigned link with two contracts, a link with
// 30 complements of type 1 and a name change, one with complements of type 2
// only, an alimony in percent, accented names, a version "3.3.15" and pinned
// clocks. Checked against a stored copy byte for byte and, so that a copy made
// again cannot absorb a fault, by a table of (line, position, length, expected)
// and by totals that must equal the sums of their fields in cents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Global.h"
#include "base/Texto.h"
#include "core/tree/CenarioArvore.h"
#include "envelope/LeitorEnvelope.h"
#include "files/ArqRescisorio.h"
#include "files/Arquivo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

using namespace tuvo;
using namespace tuvo::teste;
namespace fs = std::filesystem;

namespace {

const fs::path kCopia = fs::path(TUVO_TEST_FIXTURES) / "fechamento" / "GuiaTUVO.ZU";

class ArqRescisorioTest : public ::testing::Test {
 protected:
  const TCenarioSimulacao cenario;
  const TChaveVinculo obra = Chave(CeiA, PisC, 1, D(1, 6, 2015), 2);

  void SetUp() override {
    db = std::make_unique<TBancoTeste>(NomeTesteAtual());
    cenario.Inserir(*db);
    db->Sessao().Datas().Pagamento = kPagamento;
    db->Executar("UPDATE OR INSERT INTO ZQMTBT22_PARAMETRO_SISTEMA VALUES ('3.3.15', '2099-01-01')");
    // ANA: consigned, two contracts, alimony of 30 %.
    Atualizar(*db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_CONSIGNADO = 'S'", cenario.ana);
    Atualizar(*db, "ZQMTBG06_INFORMACAO_RESCISAO", "IC_TIPO_PNSO_ALMNA = 'P', VR_PENSAO_ALMNA = 30", cenario.ana);
    for (const char* contrato : {"('00001', 'Ctr-1', '2023-01-10')", "('00002', 'ctr 2', '2023-05-20')"})
      db->Executar(std::string("INSERT INTO ZQMTBG22_EMPREGADO_CNSGTRA (") + ColunasChave() +
                   ", CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO) SELECT " + ValoresChave(cenario.ana) +
                   ", I, N, D FROM (SELECT " + std::string(contrato).substr(1, std::string(contrato).size() - 2) +
                   " FROM RDB$DATABASE) AS T(I, N, D)");
    // BRUNO: 30 complements of type 1 and a name change.
    for (int i = 0; i < 30; ++i)
      db->Executar(std::string("INSERT INTO ZQMTBG07_COMPLEMENTO_SALDO (") + ColunasChave() +
                   ", NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) VALUES (" +
                   ValoresChave(cenario.bruno) + ", 1, " + std::to_string(2010 + i / 12) + ", " +
                   std::to_string(i % 12 + 1) + ", 1000, " + std::to_string(10 + i) + ".25)");
    db->Executar(std::string("INSERT INTO ZQMTBG05_ALTERACAO_CADASTRAL (") + ColunasChave() +
                 ", NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, NU_EMPRESA_TORVI_ALT_CADASTRAL, "
                 "NU_EMPREGADO_TORVI_ALT_CDSTL) VALUES (" +
                 ValoresChave(cenario.bruno) + ", 406, 'BRUNO C', 'N', 777, 888)");
    // CARLA: complements of type 2 only, an accented name.
    for (int mes : {3, 4})
      db->Executar(std::string("INSERT INTO ZQMTBG07_COMPLEMENTO_SALDO (") + ColunasChave() +
                   ", NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) VALUES (" +
                   ValoresChave(cenario.carla) + ", 2, 2023, " + std::to_string(mes) + ", 500, 40)");
    db->Executar("UPDATE ZQMTBG03_EMPREGADO SET NO_EMPREGADO = 'Carla Dias Conceição' WHERE NU_PIS = " +
                 std::to_string(PisC));
    // A CEI employer with one link of the same worker.
    InserirEmpresa(*db, 2, CeiA, "E", "Obra São João");
    InserirVinculo(*db, obra, VinculoParticipavel(1, obra.DataAdmissao()));
  }
  void TearDown() override { db->Sessao().Datas().Pagamento = DataNula; }

  // The closing's file for the scenario, its lines as written.
  std::vector<std::string> Gerar() {
    TArqRescisorio a(db->Sessao());
    a.Destino = db->Pasta() / "GuiaTUVO.ZUT";
    const TDataHora base = D(13, 2, 2024) + 10.0 / 24;
    a.RelogioLocal = [base] { return base; };
    a.RelogioServidor = [base] { return base; };
    a.MomentoGuia = [base, n = 0]() mutable { return base + (n++) / 86400.0; };
    EXPECT_TRUE(a.Processar()) << a.CodigoErro;
    guias = a.Guias;
    const TLeitorEnvelope envelope = TLeitorEnvelope::LerArquivo(a.Destino);
    EXPECT_TRUE(envelope.Integro());
    const std::string* conteudo = envelope.Conteudo("GuiaTUVO.ZU");
    if (!conteudo) return {};
    bruto = *conteudo;
    std::vector<std::string> linhas;
    for (size_t p = 0; p < bruto.size();) {
      const size_t fim = bruto.find("\r\n", p);
      linhas.push_back(bruto.substr(p, fim - p));
      p = fim == std::string::npos ? bruto.size() : fim + 2;
    }
    return linhas;
  }

  // The stored lines of a generated file, in order.
  std::vector<std::string> LinhasGuardadas(const std::string& identificador) {
    std::vector<std::string> linhas;
    auto r = db->Sessao().AbrirConsulta(
        "SELECT DE_LINHA_ARQUIVO FROM ZQMTBG14_OCORRENCIA_GUIA WHERE NU_IDENTIFICADOR_ARQUIVO = " +
        TUtilitarios::SQLTexto(identificador) + " ORDER BY NU_LINHA");
    for (r->Primeiro(); !r->Fim(); r->Proximo()) linhas.push_back(r->Campo("DE_LINHA_ARQUIVO").AsString());
    return linhas;
  }

  std::unique_ptr<TBancoTeste> db;
  std::vector<TGuiaGerada> guias;
  std::string bruto;
};

// The bytes of a stored copy (TUVO_GRAVAR_COPIAS=1 writes it from `atual` first).
std::string Copia(const fs::path& arquivo, const std::string& atual) {
  if (std::getenv("TUVO_GRAVAR_COPIAS")) {
    fs::create_directories(arquivo.parent_path());
    std::ofstream(arquivo, std::ios::binary) << atual;
  }
  std::ifstream f(arquivo, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

int64_t Numero(const std::string& l, int pos, int len) { return TArquivo::CampoNumero(l, pos, len); }

TEST_F(ArqRescisorioTest, EveryCaseOfTheRecordsAtItsPlace) {
  const auto l = Gerar();
  ASSERT_FALSE(l.empty());
  std::string tipos;
  for (size_t i = 0; i < l.size(); ++i) {
    ASSERT_EQ(l[i].size(), 533u) << i;
    EXPECT_EQ(Numero(l[i], 528, 6), static_cast<int64_t>(i + 1)) << i;
    tipos += l[i].substr(0, 2) + " ";
  }
  // GAMA (CARLA, "45" only); BETA (BRUNO: "44" x2; ANA: two "40", one "42");
  // the CEI employer last.
  EXPECT_EQ(tipos, "00 10 40 42 45 80 10 40 42 44 44 40 40 42 80 10 40 42 80 90 ");

  struct Campo {
    size_t linha;
    int posicao, tamanho;
    std::string esperado;
  };
  const Campo campos[] = {
      {0, 298, 5, "03315"},
      {0, 319, 14, "13022024100000"},
      {2, 54, 70, "CARLA DIAS CONCEI\xC7\xC3O" + std::string(50, ' ')},
      {2, 124, 1, "N"},
      {2, 354, 1, "N"},
      {2, 356, 53, std::string(45, ' ') + "00000000"},
      {4, 54, 6, "202303"},
      {4, 60, 15, "000000000004000"},
      {4, 96, 432, std::string(432, '0')},
      {7, 124, 1, "S"},
      {9, 54, 21, "201001000000000001025"},
      {9, 495, 21, "201110000000000003125"},
      {9, 516, 12, "000000000000"},
      {10, 54, 21, "201111000000000003225"},
      {10, 222, 306, std::string(306, '0')},
      {11, 124, 1, "N"},
      {11, 210, 6, "P03000"},
      {11, 216, 15, std::string(15, '0')},
      {11, 354, 55, "SN00001Ctr-1" + std::string(35, ' ') + "10012023"},
      {12, 354, 55, "SN00002ctr 2" + std::string(35, ' ') + "20052023"},
      {15, 3, 15, "200123456789010"},
      {15, 54, 40, "OBRA S\xC3O JO\xC3O" + std::string(27, ' ')},
      {16, 3, 15, "200123456789010"},
  };
  for (const auto& c : campos)
    EXPECT_EQ(l[c.linha].substr(static_cast<size_t>(c.posicao - 1), static_cast<size_t>(c.tamanho)), c.esperado)
        << "line " << c.linha + 1 << " at " << c.posicao;

  // Every "80" is the sum of its employer's records, and the "90" of the "80"s;
  // each guide's value is on its bar code and its "10".
  std::map<std::string, int64_t> soma;
  std::array<int64_t, 5> contagem{}, contagemArquivo{};
  int64_t depositos = 0, depositosArquivo = 0, empregador = 0;
  for (const auto& linha : l) {
    const std::string t = linha.substr(0, 2);
    if (t == "10") {
      depositos = 0;
      contagem = {};
    } else if (t == "40") {
      ++contagem[0];
    } else if (t == "42") {
      ++contagem[1];
      for (int parcela = 0; parcela < 4; ++parcela) depositos += Numero(linha, 54 + 65 * parcela, 13);
    } else if (t == "44" || t == "45" || t == "46") {
      ++contagem[static_cast<size_t>(std::stoi(t) - 42)];
    } else if (t == "80") {
      EXPECT_EQ(Numero(linha, 54, 15), depositos);
      for (int i = 0; i < 5; ++i) EXPECT_EQ(Numero(linha, 159 + 6 * i, 6), contagem[static_cast<size_t>(i)]);
      for (int i = 0; i < 5; ++i) contagemArquivo[static_cast<size_t>(i)] += contagem[static_cast<size_t>(i)];
      depositosArquivo += depositos;
      const int64_t guia = Numero(linha, 54, 15) + Numero(linha, 69, 15) + Numero(linha, 84, 15) +
                           Numero(linha, 99, 15) + Numero(linha, 114, 15);
      ASSERT_LT(empregador, static_cast<int64_t>(guias.size()));
      EXPECT_EQ(guias[static_cast<size_t>(empregador++)].centavos, guia);
    } else if (t == "90") {
      EXPECT_EQ(Numero(linha, 71, 16), depositosArquivo);
      for (int i = 0; i < 5; ++i) EXPECT_EQ(Numero(linha, 147 + 6 * i, 6), contagemArquivo[static_cast<size_t>(i)]);
    }
  }
  EXPECT_EQ(contagemArquivo[0], 5);
  EXPECT_EQ(Numero(l[1], 221, 11), guias[0].centavos);

  // One sent worker per link, whatever its contracts; no guide under the placeholder.
  EXPECT_EQ(db->Contar("ZQMTBG16_ENVIO_EMPREGADO"), 4);
  EXPECT_EQ(db->Contar("ZQMTBG09_GUIA_INDIVIDUAL"), 4);
  EXPECT_EQ(db->Contar("ZQMTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS LIKE '999999999997%'"), 0);
  // Each sent worker joins its own employer's row, whose total is the sum of
  // its workers' (the workers stored before the totals); every line stored.
  const std::string doEmpregador =
      "ZQMTBG15_ENVIO_EMPRESA E WHERE E.NU_IDENTIFICADOR_ARQUIVO = T.NU_IDENTIFICADOR_ARQUIVO AND "
      "E.NU_TIPO_INSCRICAO_ENVIO = T.NU_TIPO_INSCRICAO_ENVIO AND E.NU_INSCRICAO_ENVIO = T.NU_INSCRICAO_ENVIO AND "
      "E.NU_ENVIO_EMPRESA = T.NU_ENVIO_EMPRESA";
  EXPECT_EQ(db->Contar("ZQMTBG16_ENVIO_EMPREGADO T WHERE NOT EXISTS (SELECT 1 FROM " + doEmpregador + ")"), 0);
  EXPECT_EQ(db->Contar("ZQMTBG15_ENVIO_EMPRESA"), 3);
  EXPECT_EQ(db->Contar("ZQMTBG15_ENVIO_EMPRESA E WHERE E.VR_TOTAL_RECOLHIDO IS DISTINCT FROM (SELECT "
                       "NULLIF(SUM(T.VR_TOTAL_RECOLHIDO), 0) FROM ZQMTBG16_ENVIO_EMPREGADO T WHERE "
                       "T.NU_IDENTIFICADOR_ARQUIVO = E.NU_IDENTIFICADOR_ARQUIVO AND T.NU_INSCRICAO_ENVIO = "
                       "E.NU_INSCRICAO_ENVIO AND T.NU_ENVIO_EMPRESA = E.NU_ENVIO_EMPRESA)"),
            0);
  EXPECT_EQ(db->Contar("ZQMTBG15_ENVIO_EMPRESA WHERE VR_TOTAL_RECOLHIDO IS NULL"), 0);
  EXPECT_EQ(db->Contar("ZQMTBG14_OCORRENCIA_GUIA"), static_cast<int>(l.size()));

  // The stored copy, byte for byte (TUVO_GRAVAR_COPIAS=1 writes it again).
  ASSERT_TRUE(fs::exists(kCopia)) << kCopia;
  EXPECT_EQ(Copia(kCopia, bruto), bruto);
}

TEST_F(ArqRescisorioTest, ASavedFileOfOneEmployerNamesItInTheSeal) {
  // Only the CEI employer takes part.
  db->Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE NU_TIPO_INSO_EMPRA = 1");
  const auto linhas = Gerar();
  ASSERT_EQ(guias.size(), 1u);
  // The lines as the generated-files screen hands them: stored text.
  const std::vector<std::string> copia = LinhasGuardadas(linhas[0].substr(340, 30));
  ASSERT_EQ(copia.size(), linhas.size());
  TArqRescisorio a(db->Sessao());
  a.Destino = db->Pasta() / "de-novo.ZUT";
  ASSERT_TRUE(a.GravarArquivo(copia, linhas[0].substr(340, 30), true, kPagamento)) << a.CodigoErro;
  const TLeitorEnvelope e = TLeitorEnvelope::LerArquivo(a.Destino);
  EXPECT_EQ(e.Valor("VNTStamp.bussinessinfo.field.qtdempresas"), "1");
  EXPECT_EQ(e.Valor("VNTStamp.bussinessinfo.field.tpinscempresa"), "2");
  EXPECT_EQ(e.Valor("VNTStamp.bussinessinfo.field.inscempresa"), "123456789010");
  EXPECT_EQ(e.Valor("VNTStamp.bussinessinfo.field.datarecolhimento"), "15/02/2024");
  ASSERT_NE(e.Conteudo("GuiaTUVO.ZU"), nullptr);
  EXPECT_EQ(*e.Conteudo("GuiaTUVO.ZU"), bruto);
  ASSERT_NE(e.Conteudo("ZQMTBG08_GUIA_TOTALIZADORA.txt"), nullptr);
  EXPECT_NE(e.Conteudo("ZQMTBG08_GUIA_TOTALIZADORA.txt")->find(guias[0].linha), std::string::npos);
}

// A responsible whose data has accents (a restored database, a shared server or
// an older version wrote them): the header carries one Windows-1252 byte per
// character and the identifier's checksum is the sum of the header's bytes 1-340
// as written, modulo 65536; the stored lines read back to the same bytes.
TEST_F(ArqRescisorioTest, AnAccentedResponsibleGetsTheChecksumOfTheBytesWritten) {
  db->Executar(
      "UPDATE ZQMTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'Contábil São João Ltda', NO_CONTATO = 'José Conceição', "
      "DE_LOGRADOURO = 'Praça da Sé 1', NO_BAIRRO = 'Consolação', NO_LOCALIDADE = 'SÃO PAULO', SG_UF = 'sp', "
      "CO_ENDERECO_VIRTUAL_CONTATO = 'contábil@são.com' WHERE IC_ESTADO_EMPRESA = 'R'");
  const auto l = Gerar();
  ASSERT_FALSE(l.empty());
  const std::string& cabecalho = l[0];
  ASSERT_EQ(cabecalho.size(), 533u);
  EXPECT_EQ(cabecalho.substr(75, 30),
            "CONT\xC1"
            "BIL S\xC3O JO\xC3O LTDA" +
                std::string(8, ' '));
  EXPECT_EQ(cabecalho.substr(203, 22), "S\xC3O PAULO" + std::string(11, ' ') + "SP");

  unsigned soma = 0;
  for (size_t i = 0; i < 340; ++i) soma += static_cast<unsigned char>(cabecalho[i]);
  const std::string identificador = cabecalho.substr(340, 30);
  EXPECT_EQ(identificador.substr(0, 17), "20240213100000000");
  EXPECT_EQ(identificador.substr(17), TUtilitarios::CompletarZeros(std::to_string(soma % 65536), 13));
  EXPECT_EQ(db->Contar("ZQMTBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = '" + identificador + "'"), 1);
  EXPECT_EQ(db->Contar("ZQMTBG08_GUIA_TOTALIZADORA WHERE NU_IDENTIFICADOR_ARQUIVO = '" + identificador + "'"),
            static_cast<int>(guias.size()));

  // The stored lines are the file's, character for byte.
  std::string guardado;
  for (const auto& linha : LinhasGuardadas(identificador)) guardado += texto::Utf8ParaWin1252(linha) + "\r\n";
  EXPECT_EQ(guardado, bruto);

  const fs::path copia = fs::path(TUVO_TEST_FIXTURES) / "fechamento" / "cabecalho-acentuado.ZU";
  EXPECT_EQ(Copia(copia, cabecalho + "\r\n"), cabecalho + "\r\n") << copia;
}

}  // namespace

namespace {

// What stops the generation: the inconsistency is recorded (and kept), and
// nothing else of the run exists.
TEST_F(ArqRescisorioTest, AFailureKeepsOnlyItsInconsistency) {
  const std::string ana = cenario.ana.Condicao();
  const std::string carla = cenario.carla.Condicao();
  auto contrato = [&](const std::string& condicao, const std::string& valores) {
    return std::string("INSERT INTO ZQMTBG22_EMPREGADO_CNSGTRA (") + ColunasChave() +
           ", CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO) SELECT " + ColunasChave() + ", " + valores +
           " FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " + condicao;
  };
  struct Caso {
    const char* nome;
    std::vector<std::string> preparo;
    int numero;
  };
  const Caso casos[] = {
      {"no rescission row to store", {"DELETE FROM ZQMTBG06_INFORMACAO_RESCISAO WHERE " + carla}, 422},
      {"balance below the minimum",
       {"UPDATE ZQMTBT14_ALIQUOTA_CALCULO_DPSTO SET VR_SALDO_RESCISORIO_MINIMO = 999999"},
       449},
      {"consigned of category 7",
       {"UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_CONSIGNADO = 'S' WHERE " + carla,
        contrato(carla, "'00001', 'C-9', DATE '2023-01-10'")},
       518},
      {"consigned without a contract", {"DELETE FROM ZQMTBG22_EMPREGADO_CNSGTRA"}, 519},
      {"contract without a number",
       {"DELETE FROM ZQMTBG22_EMPREGADO_CNSGTRA", contrato(ana, "'00001', ' ', DATE '2023-01-10'")},
       494},
      {"contract without an institution",
       {"DELETE FROM ZQMTBG22_EMPREGADO_CNSGTRA", contrato(ana, "' ', 'C-1', DATE '2023-01-10'")},
       495},
      {"employer record of the wrong length",
       {"UPDATE ZQMTBG02_EMPRESA SET SG_UF = NULL WHERE NU_INSCRICAO = " + std::to_string(CnpjC)},
       377},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    for (const auto& sql : c.preparo) db->Executar(sql);
    TArqRescisorio a(db->Sessao());
    a.Destino = db->Pasta() / "GuiaTUVO.ZUT";
    EXPECT_FALSE(a.Processar());
    EXPECT_EQ(a.CodigoErro, TUtilitarios::CompletarZeros(std::to_string(c.numero), 4));
    EXPECT_EQ(db->Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 AND NU_MENSAGEM = " +
                         std::to_string(c.numero)),
              1);
    for (const char* t : {"ZQMTBG08_GUIA_TOTALIZADORA", "ZQMTBG09_GUIA_INDIVIDUAL", "ZQMTBG13_ARQUIVO",
                          "ZQMTBG14_OCORRENCIA_GUIA", "ZQMTBG15_ENVIO_EMPRESA", "ZQMTBG16_ENVIO_EMPREGADO"})
      EXPECT_EQ(db->Contar(t), 0) << t;
    EXPECT_EQ(db->Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL"), 0);
    EXPECT_EQ(db->Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 4);
    EXPECT_FALSE(fs::exists(a.Destino));
    EXPECT_TRUE(teste::Temporarios(db->Pasta()).empty());
  }
}

}  // namespace

namespace {

// Another copy of the program that ran ahead of this one's clock already holds
// the line this run computes for a guide: the run takes the next moment.
TEST_F(ArqRescisorioTest, AGuideLineAlreadyStoredTakesTheNextMoment) {
  const auto primeira = Gerar();
  ASSERT_FALSE(primeira.empty());
  const std::string ocupada = guias[0].linha;
  TearDown();
  SetUp();
  db->Executar("INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO) VALUES ('" + ocupada +
               "', '1')");
  const auto segunda = Gerar();
  ASSERT_FALSE(segunda.empty());
  EXPECT_NE(guias[0].linha, ocupada);
  EXPECT_EQ(guias[0].centavos, TArquivo::CampoNumero(segunda[1], 221, 11));
  EXPECT_EQ(db->Contar("ZQMTBG08_GUIA_TOTALIZADORA"), 4);
}

}  // namespace
