// tuvo-cli report: guides and receipts written as PDF from rows written straight
// into the guide tables. The text of each PDF is compared with its golden
// (pdftotext -layout, the moment pinned with --at) and the guide's bar code is
// read back by an independent reader from the page rasterised at 300 and 600
// dpi. Nothing to print, a flagged bar code, a bad order and a bad target each
// have their exit status, and a refused run leaves no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "base/Datas.h"
#include "persistence/Utilitarios.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"
#include "support/RelatorioPdf.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;
using U = TUtilitarios;

namespace {

const std::string kCodigo = U::CodigoBarrasGuia(11222333000181, datas::CodificarData(2024, 3, 15), 1234.56,
                                                datas::CodificarData(2024, 3, 1) + datas::CodificarHora(10, 30, 0));
const std::string kLinhaGuia = U::LinhaDigitavel(kCodigo);
// A line whose block digits are right but whose bar code's own digit is not.
const std::string kLinhaSemDigito = [] {
  // Raises the digit at index 3 by one modulo 10 ('9' wraps to '0'), so the code always differs
  // from kCodigo in that one place. The typed line is then computed from the altered code.
  std::string c = kCodigo;
  c[3] = static_cast<char>('0' + (c[3] - '0' + 1) % 10);
  return U::LinhaDigitavel(c);
}();
// A stored value that is not a typed line at all. The report must still print its guide, and it
// names this value as an invalid bar code.
const std::string kPlaceholder = "GUIA-PROVISORIA-000001";

// One INSERT of a guide for file 202403011030150001234567890123. Only `linha` and `nome` pass
// through U::SQLTexto; `cep`, `quitacao`, `banco` and `agencia` are spliced in as written, so
// callers give quoted dates, digits or NULL. `quitacao` fills both DT_QUITACAO and
// DT_PROCESSAMENTO, so an unsettled guide passes NULL for both.
std::string Guia(const std::string& linha, const std::string& nome, const std::string& cep, const std::string& quitacao,
                 const std::string& banco, const std::string& agencia) {
  return "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
         "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NU_CEP, "
         "SG_UF_GUIA_TOTALIZADORA, NU_FPAS_GUIA, NU_SIMPLES_GUIA, NU_CNAE_GUIA, NU_BANCO, NU_AGENCIA, "
         "DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) VALUES (" +
         U::SQLTexto(linha) + ", '202403011030150001234567890123', 1, 11222333000181, " + U::SQLTexto(nome) +
         ", 'AV W3 SUL QUADRA 502', 'ASA SUL', 'BRASILIA', 61, 33445566, " + cep + ", 'DF', 515, 1, 4711302, " + banco +
         ", " + agencia + ", '2024-03-15', " + quitacao + ", " + quitacao + ", 1234.56)";
}

// One worker row on the guide whose CO_BARRAS is `linha`. Dates and every amount are fixed. `pis`
// and `ctps` go in unquoted, so `ctps` arrives already quoted or as NULL.
std::string Trabalhador(const std::string& linha, const std::string& pis, const std::string& nome,
                        const std::string& ctps) {
  return "INSERT INTO ZQMTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, "
         "NO_EMPREGADO, DT_NASCIMENTO, NU_CTPS, NU_SERIE_CTPS, DT_OPCAO, DT_MOVIMENTACAO, CO_MOVIMENTACAO_GUIA, "
         "IC_AVISO_PREVIO, NU_TIPO_INSO_TMDR_GUIA, NU_INSCRICAO_TMDR_GUIA, DT_DISSIDIO, "
         "VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, VR_MULTA_RESCISORIA, "
         "VR_DEPOSITO_ANTERIOR_RESCISAO, VR_JAM_ANTERIOR_RESCISAO, VR_MULTA_ANTERIOR_RESCISAO, "
         "VR_CNTRO_ANTERIOR_RESCISAO, VR_MULTA_CNTRO_ANTERIOR_RSCSO, VR_DEPOSITO_RESCISAO, VR_JAM_RESCISAO, "
         "VR_MULTA_RESCISAO, VR_CNTRO_RESCISAO, VR_MULTA_CNTRO_RESCISAO, VR_DEPOSITO_AVISO_PREVIO, "
         "VR_JAM_AVISO_PREVIO, VR_MULTA_AVISO_PREVIO, VR_CNTRO_AVISO_PREVIO, VR_MULTA_CNTRO_AVISO_PREVIO, "
         "VR_DEPOSITO_MULTA_RESCISORIA, VR_JAM_MULTA_RESCISORIA, VR_MULTA_MULTA_RESCISORIA, "
         "VR_CNTRO_MULTA_RESCISORIA, VR_MULTA_CNTRO_MULTA_RESCISORIA) VALUES (" +
         U::SQLTexto(linha) + ", " + pis + ", '2010-01-04', 1, " + U::SQLTexto(nome) + ", '1980-05-06', " + ctps +
         ", '00123', '2010-01-04', '2024-02-29', 'I1', 2, 1, 11444777000161, NULL, 2500.00, 2600.00, 2700.00, "
         "10000.10, 200.10, 0.20, 0.30, 0.40, 0.50, 208.00, 0.10, 0.20, 0.30, 0.40, 216.00, 1.10, 1.20, 1.30, "
         "1.40, 4000.04, 50.05, 60.06, 70.07, 80.08)";
}

class CliReport : public TTesteRelatorioCli {
 protected:
  // Three guides. The sound one is settled at bank 1, agency 1234. The placeholder has a
  // 100-character name and NULL address, settlement and bank fields. The third carries the flagged
  // line. The sound guide has two workers, one with the long name and CTPS '12A'; the placeholder
  // has one.
  void SetUp() override {
    TTesteRelatorioCli::SetUp();
    const std::string nomeLongo(100, 'M');
    Executar({Guia(kLinhaGuia, "PADARIA D'AVILA LTDA", "1234567", "'2024-03-14'", "1", "1234"),
              Guia(kPlaceholder, nomeLongo, "NULL", "NULL", "NULL", "NULL"),
              Guia(kLinhaSemDigito, "MERCADO SEM DIGITO", "70000000", "NULL", "104", "NULL"),
              Trabalhador(kLinhaGuia, "12345678919", "JOSE DA SILVA", "'1234567'"),
              Trabalhador(kLinhaGuia, "20000000013", nomeLongo, "'12A'"),
              Trabalhador(kPlaceholder, "30000000011", "MARIA SEM QUITACAO", "NULL")});
  }
};

}  // namespace

TEST_F(CliReport, GuideOfASoundLineMatchesItsGoldenAndItsBarsReadBack) {
  // A guide run prints its page count on standard output: one page for one guide.
  ASSERT_EQ(Rodar("guide --barcode " + kLinhaGuia, "guia"), 0) << Erros();
  EXPECT_EQ(Saida(), "1\n");
  EXPECT_EQ(Erros(), "");
  ConferirGolden("guia.txt", TextoPdf(pdf_));
  // Each resolution must decode to the same single symbol, with no extra or partial reads.
  for (int dpi : {300, 600}) {
    // Only "Via Banco" carries bars: one symbol, the 44 digits exactly.
    EXPECT_EQ(CodigosNoPdf(pdf_, dpi), std::vector<std::string>{"I2/5:" + kCodigo}) << dpi << " dpi";
  }
}

TEST_F(CliReport, AGuideWhoseLineDoesNotCheckPrintsItAsStoredWithoutBars) {
  // Both invalid guides are still drawn, which gives two pages, yet the exit status is 2 and each
  // bad value is named on standard error.
  ASSERT_EQ(Rodar("guide --barcode " + kPlaceholder + " --barcode " + kLinhaSemDigito + " --order name", "invalida"), 2)
      << Erros();
  EXPECT_EQ(Saida(), "2\n");
  EXPECT_NE(Erros().find("CÓDIGO DE BARRAS INVÁLIDO: " + kPlaceholder), std::string::npos) << Erros();
  EXPECT_NE(Erros().find("CÓDIGO DE BARRAS INVÁLIDO: " + kLinhaSemDigito), std::string::npos) << Erros();
  ConferirGolden("guia-invalida.txt", TextoPdf(pdf_));
  EXPECT_TRUE(CodigosNoPdf(pdf_, 300).empty());
}

TEST_F(CliReport, ReceiptsOfASettledGuideAndOfAnUnsettledOne) {
  // The settled guide's two workers give two receipt pages.
  ASSERT_EQ(Rodar("receipt --barcode " + kLinhaGuia + " --order name", "recibo"), 0) << Erros();
  EXPECT_EQ(Saida(), "2\n");
  ConferirGolden("recibo.txt", TextoPdf(pdf_));

  // The placeholder guide has no settlement date, so its receipt is the worker's statement and
  // shows no bank/agency field.
  ASSERT_EQ(Rodar("receipt --barcode " + kPlaceholder, "demonstrativo"), 0) << Erros();
  const std::string texto = TextoPdf(pdf_);
  EXPECT_NE(texto.find("Demonstrativo do Trabalhador"), std::string::npos);
  EXPECT_EQ(texto.find("Banco/Agência"), std::string::npos);
  ConferirGolden("demonstrativo.txt", texto);
}

// Each bold label stands a space apart from its value ("Nome: JOSE DA SILVA",
// "Admissão: 04/01/2010"), not glued to it.
TEST_F(CliReport, ReceiptLabelsStandApartFromTheirValues) {
  ASSERT_EQ(Rodar("receipt --barcode " + kLinhaGuia + " --order name", "recibo"), 0) << Erros();
  // Each pair joins a bold label with the first word of its value, together with the gap measured
  // between them. At least 20 pairs keep the check from passing on a page with few labels.
  const auto vaos = VaosAposRotulos(pdf_);
  ASSERT_GE(vaos.size(), 20u);
  bool nome = false, admissao = false;
  for (const auto& [par, vao] : vaos) {
    // The 0.75 floor sits below one space of the font, so a gap only passes when a real space
    // separates label and value.
    EXPECT_GE(vao, 0.75) << par;  // a space of the 8-point font is about 0.9 mm
    nome |= par == "Nome: JOSE";
    admissao |= par == "Admissão: 04/01/2010";
  }
  EXPECT_TRUE(nome);
  EXPECT_TRUE(admissao);
}

TEST_F(CliReport, AReceiptForListedWorkersPrintsThemInTheGivenOrder) {
  // The workers are given in reverse PIS order, 20000000013 before 12345678919. The text must keep
  // that order instead of sorting.
  ASSERT_EQ(
      Rodar("receipt --barcode " + kLinhaGuia + " --worker 20000000013,04012010,1 --worker 12345678919,04012010,1",
            "lista"),
      0)
      << Erros();
  EXPECT_EQ(Saida(), "2\n");
  const std::string texto = TextoPdf(pdf_);
  // The formatted PIS numbers of the two --worker entries, in the order they appear in the text.
  EXPECT_LT(texto.find("200.00000.01-3"), texto.find("123.45678.91-9"));
}

TEST_F(CliReport, TheLinkOfTheMainWindowPrintsItsSettledGuide) {
  // This link is JOSE DA SILVA on the sound, settled guide, so one receipt page prints. The
  // guide's bank 1 and agency 1234 appear as "001/0123-4".
  ASSERT_EQ(Rodar("receipt --link 1,11222333000181,12345678919,1,04012010", "vinculo"), 0) << Erros();
  EXPECT_EQ(Saida(), "1\n");
  EXPECT_NE(TextoPdf(pdf_).find("001/0123-4"), std::string::npos);
}

TEST_F(CliReport, NothingToPrintWritesNoFileAndLeavesAnExistingOneAlone) {
  struct Caso {
    std::string argumentos;
    std::string codigo;
  };
  // An unknown bar code and an unknown file identifier each give 0086. Worker 30000000011 exists
  // only on the unsettled placeholder guide, and that link gives 0434.
  const Caso casos[] = {
      {"guide --barcode 99999", "0086"},
      {"guide --file 000000000000000000000000000000", "0086"},
      {"receipt --barcode 99999", "0086"},
      {"receipt --link 1,11222333000181,30000000011,1,04012010", "0434"},
  };
  for (const auto& c : casos) {
    pdf_ = pasta_ / "existente.pdf";
    // The file is rewritten each round, so every case starts from the same prior content.
    std::ofstream(pdf_) << "anterior";
    EXPECT_EQ(RodarCli("--dir '" + pasta_.string() + "' report " + c.argumentos + " --pdf '" + pdf_.string() + "'",
                       pasta_ / "saida.txt", pasta_ / "erros.txt"),
              2)
        << c.argumentos;
    EXPECT_EQ(Saida(), "") << c.argumentos;
    EXPECT_NE(Erros().find(c.codigo), std::string::npos) << c.argumentos << ": " << Erros();
    EXPECT_EQ(LerArquivo(pdf_), "anterior");
    std::error_code ec;
    EXPECT_EQ(
        std::count_if(fs::directory_iterator(pasta_), {}, [](const auto& e) { return e.path().extension() == ".tmp"; }),
        0);
  }
}

// Ctrl+C once a long listing is laid out or while its PDF is drawn: exit 130,
// no PDF and no temporary file left in the folder, an existing file untouched.
class CliReportInterrupted : public TTesteRelatorioCli, public ::testing::WithParamInterface<const char*> {};

TEST_P(CliReportInterrupted, ExitsWith130LeavingNoPdf) {
  std::vector<std::string> empresas;
  // 300 employers make the companies listing long enough to reach both stop points while the run
  // is still working.
  for (int i = 1; i <= 300; ++i)
    empresas.push_back(
        "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES "
        "(2, " +
        std::to_string(100000000000 + i) + ", 'EMPRESA " + std::to_string(i) + "', 'E')");
  Executar(empresas);
  const fs::path existente = pasta_ / "existente.pdf";
  std::ofstream(existente) << "anterior";
  // A fresh name and an existing file at the name are both checked. Neither may end up with a PDF
  // or a leftover .tmp file.
  for (const fs::path& pdf : {pasta_ / "empresas.pdf", existente}) {
    const auto r = RodarCliSeparado(pasta_, "report companies --pdf '" + pdf.string() + "'",
                                    std::string("TUVO_TESTE_INTERROMPER_EM=") + GetParam());
    EXPECT_EQ(r.status, 130) << r.erros;
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(
        std::count_if(fs::directory_iterator(pasta_), {}, [](const auto& e) { return e.path().extension() == ".tmp"; }),
        0);
  }
  EXPECT_FALSE(fs::exists(pasta_ / "empresas.pdf"));
  EXPECT_EQ(LerArquivo(existente), "anterior");
  // The same listing uninterrupted runs to several pages.
  ASSERT_EQ(Rodar("companies", "inteiro"), 0) << Erros();
  EXPECT_GT(std::stoi(Saida()), 2);
}

INSTANTIATE_TEST_SUITE_P(StopPoints, CliReportInterrupted,
                         ::testing::Values("relatorio-montado", "relatorio-desenhando"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           return std::string(i.index == 0 ? "AfterLayout" : "WhileDrawing");
                         });

TEST_F(CliReport, UsageAndWriteErrorsExitWithOne) {
  // These are, in order: an unknown order, a guide with no selection, an unknown report, a worker
  // with two fields instead of three, and an impossible date for --at. Each exits 1 before any PDF
  // exists.
  const std::vector<std::string> usos = {"guide --barcode " + kLinhaGuia + " --order color", "guide", "unknown",
                                         "receipt --barcode " + kLinhaGuia + " --worker 1,2",
                                         "guide --barcode X --at 31/02/2024"};
  for (const std::string& a : usos) {
    EXPECT_EQ(Rodar(a, "uso"), 1) << a;
    EXPECT_FALSE(fs::exists(pdf_)) << a;
  }
  // The parent folder does not exist, so the write fails. This also exits 1, not 2.
  pdf_ = pasta_ / "sem-pasta" / "guia.pdf";
  EXPECT_EQ(RodarCli("--dir '" + pasta_.string() + "' report guide --barcode " + kLinhaGuia + " --pdf '" +
                         pdf_.string() + "'",
                     pasta_ / "saida.txt", pasta_ / "erros.txt"),
            1);
  EXPECT_FALSE(fs::exists(pdf_));
}

// A PDF follows the umask, even when it replaces a file of another mode; a
// link at the name is refused (exit 2) and neither it nor its target changes.
TEST_F(CliReport, ThePdfFollowsTheUmaskAndALinkAtItsNameIsRefused) {
  // Umask 022 gives mode 0644 and 077 gives 0600. The second run replaces the 0644 file, which
  // checks that the old mode is not kept.
  for (const auto& [umask, esperado] : {std::pair<mode_t, unsigned>{022, 0644}, {077, 0600}}) {
    SCOPED_TRACE(umask);
    // The umask is held only for this iteration.
    const TUmask u(umask);
    ASSERT_EQ(Rodar("guide --barcode " + kLinhaGuia, "modo"), 0) << Erros();
    EXPECT_EQ(ModoArquivo(pdf_), esperado);
  }
  const fs::path alvo = pasta_ / "alvo.pdf", link = pasta_ / "link.pdf";
  std::ofstream(alvo) << "intocado";
  // The name asked for is a symbolic link to a file that must stay "intocado".
  fs::create_symlink(alvo, link);
  EXPECT_EQ(RodarCli("--dir '" + pasta_.string() + "' report guide --barcode " + kLinhaGuia + " --pdf '" +
                         link.string() + "'",
                     pasta_ / "saida.txt", pasta_ / "erros.txt"),
            2);
  EXPECT_NE(Erros().find("link simbólico"), std::string::npos) << Erros();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(LerArquivo(alvo), "intocado");
  // The refusal comes without any temporary file left beside the link.
  EXPECT_TRUE(Temporarios(pasta_).empty());
}

// Ctrl+C while the PDF is drawn: exit 130, no file at the name asked and no
// temporary file beside it.
TEST_F(CliReport, AnInterruptedReportExits130AndLeavesNoFile) {
  const fs::path pdf = pasta_ / "interrompido.pdf";
  const teste::TSaidaCli r =
      teste::RodarCliSeparado(pasta_, "report guide --barcode " + kLinhaGuia + " --pdf '" + pdf.string() + "'",
                              "TUVO_TESTE_INTERROMPER_EM=relatorio-desenhando");
  EXPECT_EQ(r.status, 130) << r.erros;
  EXPECT_NE(r.erros.find("Cancelado."), std::string::npos) << r.erros;
  EXPECT_FALSE(fs::exists(pdf));
  for (const auto& e : fs::directory_iterator(pasta_)) EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}
