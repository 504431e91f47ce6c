// tuvo-cli import-protocol, run as a program with receipts signed at test time:
// the protocol is stored and printed with the file's guides; an altered
// signature or a signed content without the footer's values ends with status
// 2 and FE0491; a receipt over the size limit with status 2 and FE0385 saying
// so.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "app/PastaPrograma.h"
#include "support/BancoTeste.h"
#include "support/CmsTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;

namespace {

// File identifier inserted into ZQMTBG13 and written into the receipt's content_id, so the footer
// names the one file the database holds.
const std::string kArquivo = "202403011030150001234567890123";
const std::string kLinha = "858100000019123456789010999999999997000000000019";

// Each test gets its own program folder holding one file row, one guide of that file, and a
// trust-store folder with the test authority's certificate, which Rodar passes as --trust-store.
class CliImportProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file row is inserted without CO_PROTOCOLO; it stays NULL until a receipt is accepted,
    // which both tests count at the end.
    TBancoTeste::ExecutarNoArquivo(
        TPastaPrograma::ArquivoBanco(pasta),
        {"INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO) VALUES ('" + kArquivo + "', 3)",
         "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
         "NU_INSCRICAO_GUIA) VALUES ('" +
             kLinha + "', '" + kArquivo + "', 1, 98765432000198)"});
    fs::create_directories(confianca);
    ac.GravarCertificado(confianca / "ac.pem");
  }
  // Each call overwrites the same recibo.xml, so the refusal loop reuses one path; the footer's
  // ids and date stay fixed while only the signature varies.
  fs::path Recibo(const std::string& assinatura) {
    const fs::path arquivo = pasta / "recibo.xml";
    std::ofstream f(arquivo, std::ios::binary);
    f << "<receipt><footer><signature>" << assinatura << "</signature><content_id>" << kArquivo
      << "</content_id><protocol_id>PRT77</protocol_id><protocol_date>05/03/2024</protocol_date></footer></receipt>";
    return arquivo;
  }
  int Rodar(const fs::path& recibo) {
    return RodarCli("--dir '" + pasta.string() + "' import-protocol '" + recibo.string() + "' --trust-store '" +
                        confianca.string() + "'",
                    saida);
  }

  // Members initialize in declaration order: pasta before confianca, which is built from it, and
  // agora before both identities, with ac before banco, which ac issues.
  fs::path pasta = PastaPrograma(NomeTesteAtual(), std::string());
  fs::path saida = PastaTeste(NomeTesteAtual() + "_saida") / "saida.txt";
  fs::path confianca = pasta / "confianca";
  const time_t agora = time(nullptr);
  // Validity runs from one day before the run to a year after, so both certificates are valid when
  // the CLI checks them.
  TIdentidadeTeste ac = TIdentidadeTeste::Autoridade("AC Teste", agora - 86400, agora + 365 * 86400);
  TIdentidadeTeste banco = TIdentidadeTeste::Assinante("Banco Teste", ac, agora - 86400, agora + 365 * 86400);
};

}  // namespace

TEST_F(CliImportProtocol, ASignedReceiptIsStoredAndPrintedWithTheGuides) {
  // The signed content carries the same file id, protocol and date as the footer, the case the CLI
  // accepts.
  const std::string assinado = AssinarCms(ConteudoRecibo(kArquivo, "PRT77", "05/03/2024"), banco);
  ASSERT_EQ(Rodar(Recibo(assinado)), 0) << LerArquivo(saida);
  // A header line with file id, protocol and date, then one tab-separated line per guide: barcode,
  // inscription type, inscription.
  EXPECT_EQ(LerArquivo(saida), kArquivo + "\tPRT77\t05/03/2024\n" + kLinha + "\t1\t98765432000198\n");
  EXPECT_EQ(ContarNoBanco(TPastaPrograma::ArquivoBanco(pasta), "ZQMTBG13_ARQUIVO WHERE CO_PROTOCOLO = 'PRT77'"), 1);
}

TEST_F(CliImportProtocol, RefusedReceiptsEndWithStatus2AndStoreNothing) {
  const std::string assinado = AssinarCms(ConteudoRecibo(kArquivo, "PRT77", "05/03/2024"), banco);
  const struct {
    const char* caso;
    std::string assinatura;
    std::string mensagem;
  } casos[] = {
      {"altered signature", AlterarAssinatura(assinado), "FE0491"},
      {"ids signed as plain text", AssinarCms("recibo do arquivo " + kArquivo + " protocolo PRT77", banco), "FE0491"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(Rodar(Recibo(c.assinatura)), 2);
    EXPECT_NE(LerArquivo(saida).find(c.mensagem), std::string::npos) << LerArquivo(saida);
    EXPECT_NE(LerArquivo(pasta / "LogErro.log").find("Recibo de protocolo recusado"), std::string::npos);
  }
  const fs::path grande = Recibo(assinado);
  // 16 << 20 is 16777216, so the file is 16777217 bytes, one past the limit the message reports.
  fs::resize_file(grande, (uintmax_t{16} << 20) + 1);
  EXPECT_EQ(Rodar(grande), 2);
  EXPECT_NE(LerArquivo(saida).find("FE0385 - O arquivo " + grande.string() + " tem 16777217 bytes, mais que o limite"),
            std::string::npos)
      << LerArquivo(saida);
  // After every refused run the single file row still has no protocol.
  EXPECT_EQ(ContarNoBanco(TPastaPrograma::ArquivoBanco(pasta), "ZQMTBG13_ARQUIVO WHERE CO_PROTOCOLO IS NULL"), 1);
}
