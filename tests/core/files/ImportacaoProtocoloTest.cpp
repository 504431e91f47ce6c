// The protocol receipt's import with receipts signed at test time: a receipt
// the bank signed stores its protocol on the generated file; an altered
// signature, a footer whose values the signed content does not hold, a
// foreign, expired or not yet valid signer, a receipt without footer or date,
// a receipt over the size limit, and a file without guides or record are
// refused with their codes and change nothing.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "core/domain/Cenario.h"
#include "domain/Empresa.h"
#include "envelope/Assinatura.h"
#include "files/ImportacaoProtocolo.h"
#include "records/GuiaEmpresa.h"
#include "records/Protocolo.h"
#include "support/CmsTeste.h"
#include "support/ExecucaoCli.h"

using namespace tuvo;
using namespace tuvo::teste;
namespace fs = std::filesystem;

namespace {

// The generated file's identifier. SetUp stores it as both the protocol record's and the guide's
// file, and the default footer and signed content name it too, so a receipt built from the
// defaults matches the stored file.
const std::string kArquivo = "202403011030150001234567890123";
const std::string kProtocolo = "PRT2024000123";
// The footer's date text. ProtocoloGravado formats the stored date back as dd/mm/yyyy, so an
// accepted receipt reads as kProtocolo + "@05/03/2024".
const std::string kData = "05/03/2024";
const std::string kCodigoBarras = "858100000019123456789010999999999997000000000019";

// Each test gets its own database named after the test, holding one protocol record for kArquivo
// (file type 3) and one company guide pointing at it. It also gets a trust folder that holds only
// the test authority's certificate.
class ImportacaoProtocoloTest : public ::testing::Test {
 protected:
  // SetUp writes the protocol record and the guide that the import looks up.
  // AFileWithoutGuidesOrRecordIsRefused deletes each of them in turn to get its refusal codes.
  void SetUp() override {
    TProtocolo p(db.Sessao());
    p.Identificador = kArquivo;
    p.TipoArquivo = 3;
    ASSERT_TRUE(p.Incluir());
    TGuiaEmpresa g(db.Sessao());
    g.CodigoBarras = kCodigoBarras;
    g.IdentificadorArquivo = kArquivo;
    g.Empresa().TipoInscricao = 1;
    g.Empresa().Inscricao = std::to_string(CnpjB);
    ASSERT_TRUE(g.Salvar());
    confianca = db.Pasta() / "confianca";
    fs::create_directories(confianca);
    // Only the authority is written, not the bank's certificate. The bank signer is trusted only
    // by chaining up to this authority.
    ac.GravarCertificado(confianca / "ac.pem");
  }

  // A receipt whose body is signed and whose footer carries the signature.
  fs::path Recibo(const std::string& rodape, const std::string& nome = "recibo.xml") {
    // The body is fixed filler. What the bank signed travels only inside the footer's signature,
    // so any checked values come from the signature's content, not from this body.
    const fs::path arquivo = db.Pasta() / nome;
    std::ofstream f(arquivo, std::ios::binary);
    f << "<?xml version=\"1.0\"?><receipt><body>...</body>" << rodape << "</receipt>";
    return arquivo;
  }
  // Each argument defaults to the value the default signed content holds. A case overrides exactly
  // one of them to make the footer disagree with what was signed.
  std::string Rodape(const std::string& assinatura, const std::string& conteudo = kArquivo,
                     const std::string& protocolo = kProtocolo, const std::string& data = kData) {
    return "<footer><signature>" + assinatura + "</signature><content_id>" + conteudo + "</content_id><protocol_id>" +
           protocolo + "</protocol_id><protocol_date>" + data + "</protocol_date></footer>";
  }
  // The default content is ConteudoRecibo with the same three values the default footer carries,
  // so Rodape(Assinado()) is the receipt that must be accepted.
  std::string Assinado(const std::string& conteudo = ConteudoRecibo(kArquivo, kProtocolo, kData)) {
    return AssinarCms(conteudo, banco);
  }
  // Reads the first row of ZQMTBG13_ARQUIVO, which SetUp creates, as "protocol@date". A date that
  // is not positive gives an empty date part, so "@" means neither a protocol nor a date was
  // stored.
  std::string ProtocoloGravado() {
    auto q = db.Sessao().AbrirConsulta("SELECT CO_PROTOCOLO, DT_ENVIO_PROTOCOLO FROM ZQMTBG13_ARQUIVO");
    const TDataHora data = q->Campo("DT_ENVIO_PROTOCOLO").AsData();
    return q->Campo("CO_PROTOCOLO").AsString() + "@" + (data > 0 ? datas::Formatar("dd/mm/yyyy", data) : "");
  }

  // Members initialise in declaration order. agora is set before ac and banco, which read it. Both
  // are valid from a day ago until a year ahead.
  TBancoTeste db{NomeTesteAtual()};
  const time_t agora = time(nullptr);
  TIdentidadeTeste ac = TIdentidadeTeste::Autoridade("AC Teste", agora - 86400, agora + 365 * 86400);
  TIdentidadeTeste banco = TIdentidadeTeste::Assinante("Banco Teste", ac, agora - 86400, agora + 365 * 86400);
  fs::path confianca;
};

}  // namespace

// An empty code is success.
TEST_F(ImportacaoProtocoloTest, ASignedReceiptStoresItsProtocol) {
  TImportacaoProtocolo i(db.Sessao(), db.Pasta());
  EXPECT_EQ(i.Importar(Recibo(Rodape(Assinado())), confianca), "");
  EXPECT_EQ(ProtocoloGravado(), kProtocolo + "@05/03/2024");
  // The same receipt again rewrites the same values.
  EXPECT_EQ(i.Importar(Recibo(Rodape(Assinado())), confianca), "");
  // The second import overwrites the row with identical values, so the result is unchanged.
  EXPECT_EQ(ProtocoloGravado(), kProtocolo + "@05/03/2024");
}

TEST_F(ImportacaoProtocoloTest, RefusedReceiptsChangeNothing) {
  // estranha is not in the trust folder. impostor bears the real signer's name but chains to
  // estranha, so a matching name alone earns no trust.
  const TIdentidadeTeste estranha = TIdentidadeTeste::Autoridade("AC Estranha", agora - 86400, agora + 365 * 86400);
  const TIdentidadeTeste impostor =
      TIdentidadeTeste::Assinante("Banco Teste", estranha, agora - 86400, agora + 365 * 86400);
  // vencido's validity ended a day ago; futuro's starts a day from now. Both chain to the trusted
  // ac.
  const TIdentidadeTeste vencido = TIdentidadeTeste::Assinante("Banco Vencido", ac, agora - 400 * 86400, agora - 86400);
  const TIdentidadeTeste futuro = TIdentidadeTeste::Assinante("Banco Futuro", ac, agora + 86400, agora + 400 * 86400);
  // The content the other signers sign: the same content as the accepted receipt, so only the
  // signer differs.
  const std::string assinado = ConteudoRecibo(kArquivo, kProtocolo, kData);
  const struct {
    const char* caso;
    std::string xml;
    std::string codigo;
    // The table shows two kinds of refusal. With 0385, a footer or document the import cannot
    // take, nothing reaches the log. With 0491, a signature or signed-content mismatch, the log
    // holds "Recibo de protocolo recusado" plus the reason fragment given here.
    std::string log;  // what LogErro.log then holds
  } casos[] = {
      {"no footer", "<body/>", "0385", ""},
      {"not XML", "<footer><signature>", "0385", ""},
      {"an empty protocol", Rodape(Assinado(), kArquivo, ""), "0385", ""},
      {"a date that is no date", Rodape(Assinado(), kArquivo, kProtocolo, "31/02/2024"), "0385", ""},
      {"no date", Rodape(Assinado(), kArquivo, kProtocolo, ""), "0385", ""},
      {"an id longer than the register holds", Rodape(Assinado(), kArquivo + "9"), "0385", ""},
      {"an altered signature", Rodape(AlterarAssinatura(Assinado())), "0491", "não confere"},
      {"a footer naming another protocol", Rodape(Assinado(), kArquivo, "PRT2024000999"), "0491",
       "o conteúdo assinado diz protocol_id \"PRT2024000123\", o rodapé \"PRT2024000999\""},
      {"a footer naming another file", Rodape(Assinado(), "202403011030150001234567890999"), "0491",
       "o conteúdo assinado diz content_id"},
      {"a footer with another date", Rodape(Assinado(), kArquivo, kProtocolo, "06/03/2024"), "0491",
       "o conteúdo assinado diz protocol_date"},
      {"ids that only occur as words of a signed text",
       Rodape(Assinado("arquivo " + kArquivo + " protocolo " + kProtocolo + " data " + kData)), "0491",
       "não é um documento XML"},
      {"ids that only occur as attributes",
       Rodape(Assinado("<protocolo content_id=\"" + kArquivo + "\" protocol_id=\"" + kProtocolo +
                       "\" protocol_date=\"" + kData + "\"/>")),
       "0491", "não tem o elemento content_id"},
      {"a protocol that only occurs as a tag name and inside another value",
       Rodape(Assinado("<r><content_id>" + kArquivo + "</content_id><" + kProtocolo + "/><obs>protocolo " + kProtocolo +
                       "</obs><protocol_date>" + kData + "</protocol_date></r>")),
       "0491", "não tem o elemento protocol_id"},
      {"a foreign chain", Rodape(AssinarCms(assinado, impostor)), "0491", "nenhum certificado confiável"},
      {"an expired signer", Rodape(AssinarCms(assinado, vencido)), "0491", "venceu em"},
      {"a signer not yet valid", Rodape(AssinarCms(assinado, futuro)), "0491", "só vale a partir de"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The log is cleared before each case so that what is read afterwards was written by this case
    // alone.
    fs::remove(db.Pasta() / "LogErro.log");
    TImportacaoProtocolo i(db.Sessao(), db.Pasta());
    EXPECT_EQ(i.Importar(Recibo(c.xml), confianca), c.codigo);
    // Every case in this table sets Motivo but leaves TextoRecusa empty; only the size-limit test
    // expects text there.
    EXPECT_NE(i.Motivo, "");
    EXPECT_EQ(i.TextoRecusa, "");
    EXPECT_EQ(ProtocoloGravado(), "@");
    const std::string log = LerArquivo(db.Pasta() / "LogErro.log");
    if (c.log.empty()) {
      EXPECT_EQ(log, "");
    } else {
      EXPECT_NE(log.find("Recibo de protocolo recusado"), std::string::npos) << log;
      EXPECT_NE(log.find(c.log), std::string::npos) << log;
    }
  }
}

// The signer may be trusted through the machine's store, the trust folder
// named, or both; a folder without the signer's authority still lets the
// machine's store decide.
TEST_F(ImportacaoProtocoloTest, TheSignerIsTrustedThroughTheMachinesStoreToo) {
  const fs::path outra = db.Pasta() / "outra";
  fs::create_directories(outra);
  // This folder trusts a different authority, so it cannot vouch for the bank signer.
  TIdentidadeTeste::Autoridade("AC Outra", agora - 86400, agora + 86400).GravarCertificado(outra / "outra.pem");
  TImportacaoProtocolo i(db.Sessao(), db.Pasta());
  // With no folder and with the wrong folder, the machine's store does not know ac either, so both
  // imports refuse and nothing is stored.
  EXPECT_EQ(i.Importar(Recibo(Rodape(Assinado())), {}), "0491");
  EXPECT_EQ(i.Importar(Recibo(Rodape(Assinado())), outra), "0491");
  EXPECT_EQ(ProtocoloGravado(), "@");
  // SSL_CERT_FILE is OpenSSL's variable naming the default CA bundle. Pointing it at ac.pem puts
  // ac in the machine's store while the named folder still lacks it.
  setenv("SSL_CERT_FILE", (confianca / "ac.pem").c_str(), 1);
  EXPECT_EQ(i.Importar(Recibo(Rodape(Assinado())), outra), "");
  // Unset before the next expectation so later tests see the machine's usual store; EXPECT
  // failures do not return, so this always runs.
  unsetenv("SSL_CERT_FILE");
  EXPECT_EQ(ProtocoloGravado(), kProtocolo + "@05/03/2024");
}

// A receipt beyond the limit is refused unread, with its own words.
TEST_F(ImportacaoProtocoloTest, AReceiptOverTheSizeLimitIsRefusedUnread) {
  const fs::path arquivo = Recibo(Rodape(Assinado()));
  // resize_file pads the file with zero bytes to one byte over the limit. The refusal must come
  // from the size alone, which is why Identificador stays empty.
  fs::resize_file(arquivo, TamanhoMaximoRecibo + 1);
  TImportacaoProtocolo i(db.Sessao(), db.Pasta());
  EXPECT_EQ(i.Importar(arquivo, confianca), "0385");
  EXPECT_NE(i.TextoRecusa.find("mais que o limite de 16 MiB"), std::string::npos) << i.TextoRecusa;
  EXPECT_EQ(i.Identificador, "");
  EXPECT_EQ(ProtocoloGravado(), "@");
}

TEST_F(ImportacaoProtocoloTest, AFileWithoutGuidesOrRecordIsRefused) {
  TImportacaoProtocolo i(db.Sessao(), db.Pasta());
  // With no guide naming the file, the refusal is 0486.
  db.Executar("DELETE FROM ZQMTBG08_GUIA_TOTALIZADORA");
  EXPECT_EQ(i.Importar(Recibo(Rodape(Assinado())), confianca), "0486");
  TGuiaEmpresa g(db.Sessao());
  g.CodigoBarras = kCodigoBarras;
  g.IdentificadorArquivo = kArquivo;
  ASSERT_TRUE(g.Salvar());
  // With a guide present but no file record, the refusal is 0487. This guide is saved without an
  // employer.
  db.Executar("DELETE FROM ZQMTBG13_ARQUIVO");
  EXPECT_EQ(i.Importar(Recibo(Rodape(Assinado())), confianca), "0487");
}
