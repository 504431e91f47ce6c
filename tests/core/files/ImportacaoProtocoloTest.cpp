// The protocol receipt's import with receipts signed at test time: a receipt
// the bank signed stores its protocol on the generated file; an altered
// signature, a footer whose ids the signed content does not carry, a foreign
// chain, a receipt without footer or date, and a file without guides or record
// are refused with their codes and change nothing.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "app/Global.h"
#include "core/domain/Cenario.h"
#include "domain/Empresa.h"
#include "files/ImportacaoProtocolo.h"
#include "records/GuiaEmpresa.h"
#include "records/Protocolo.h"
#include "support/CmsTeste.h"
#include "support/ExecucaoCli.h"

using namespace tuvo;
using namespace tuvo::teste;
namespace fs = std::filesystem;

namespace {

const std::string kArquivo = "202403011030150001234567890123";
const std::string kProtocolo = "PRT2024000123";
const std::string kCodigoBarras = "858100000019123456789010999999999997000000000019";

class ImportacaoProtocoloTest : public ::testing::Test {
 protected:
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
    ac.GravarCertificado(confianca / "ac.pem");
    global::PastaPrograma = db.Pasta();
  }
  void TearDown() override { global::PastaPrograma.clear(); }

  // A receipt whose body is signed and whose footer carries the signature.
  fs::path Recibo(const std::string& rodape, const std::string& nome = "recibo.xml") {
    const fs::path arquivo = db.Pasta() / nome;
    std::ofstream f(arquivo, std::ios::binary);
    f << "<?xml version=\"1.0\"?><receipt><body>...</body>" << rodape << "</receipt>";
    return arquivo;
  }
  std::string Rodape(const std::string& assinatura, const std::string& conteudo = kArquivo,
                     const std::string& protocolo = kProtocolo, const std::string& data = "05/03/2024") {
    return "<footer><signature>" + assinatura + "</signature><content_id>" + conteudo + "</content_id><protocol_id>" +
           protocolo + "</protocol_id><protocol_date>" + data + "</protocol_date></footer>";
  }
  std::string Assinado(const std::string& conteudo = "arquivo " + kArquivo + " protocolo " + kProtocolo) {
    return AssinarCms(conteudo, banco);
  }
  std::string ProtocoloGravado() {
    auto q = db.Sessao().AbrirConsulta("SELECT CO_PROTOCOLO, DT_ENVIO_PROTOCOLO FROM ZQMTBG13_ARQUIVO");
    const TDataHora data = q->Campo("DT_ENVIO_PROTOCOLO").AsData();
    return q->Campo("CO_PROTOCOLO").AsString() + "@" + (data > 0 ? datas::Formatar("dd/mm/yyyy", data) : "");
  }

  TBancoTeste db{NomeTesteAtual()};
  const time_t agora = time(nullptr);
  TIdentidadeTeste ac = TIdentidadeTeste::Autoridade("AC Teste", agora - 86400, agora + 365 * 86400);
  TIdentidadeTeste banco = TIdentidadeTeste::Assinante("Banco Teste", ac, agora - 86400, agora + 365 * 86400);
  fs::path confianca;
};

}  // namespace

TEST_F(ImportacaoProtocoloTest, ASignedReceiptStoresItsProtocol) {
  TImportacaoProtocolo i(db.Sessao());
  EXPECT_EQ(i.Importar(Recibo(Rodape(Assinado())), confianca), "");
  EXPECT_EQ(ProtocoloGravado(), kProtocolo + "@05/03/2024");
  // The same receipt again rewrites the same values.
  EXPECT_EQ(i.Importar(Recibo(Rodape(Assinado())), confianca), "");
  EXPECT_EQ(ProtocoloGravado(), kProtocolo + "@05/03/2024");
}

TEST_F(ImportacaoProtocoloTest, RefusedReceiptsChangeNothing) {
  const TIdentidadeTeste estranha = TIdentidadeTeste::Autoridade("AC Estranha", agora - 86400, agora + 365 * 86400);
  const TIdentidadeTeste impostor =
      TIdentidadeTeste::Assinante("Banco Teste", estranha, agora - 86400, agora + 365 * 86400);
  const struct {
    const char* caso;
    std::string xml;
    std::string codigo;
  } casos[] = {
      {"no footer", "<body/>", "0385"},
      {"not XML", "<footer><signature>", "0385"},
      {"an empty protocol", Rodape(Assinado(), kArquivo, ""), "0385"},
      {"a date that is no date", Rodape(Assinado(), kArquivo, kProtocolo, "31/02/2024"), "0385"},
      {"no date", Rodape(Assinado(), kArquivo, kProtocolo, ""), "0385"},
      {"an altered signature", Rodape(AlterarAssinatura(Assinado())), "0491"},
      {"a footer naming another protocol", Rodape(Assinado(), kArquivo, "PRT2024000999"), "0491"},
      {"a footer naming another file", Rodape(Assinado(), "202403011030150001234567890999"), "0491"},
      {"a foreign chain", Rodape(AssinarCms("arquivo " + kArquivo + " protocolo " + kProtocolo, impostor)), "0491"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TImportacaoProtocolo i(db.Sessao());
    EXPECT_EQ(i.Importar(Recibo(c.xml), confianca), c.codigo);
    EXPECT_EQ(ProtocoloGravado(), "@");
  }
  // The content a refused footer was not in is kept for the record.
  EXPECT_NE(LerArquivo(db.Pasta() / "LogErro.log").find("arquivo " + kArquivo + " protocolo " + kProtocolo),
            std::string::npos);
}

TEST_F(ImportacaoProtocoloTest, AFileWithoutGuidesOrRecordIsRefused) {
  TImportacaoProtocolo i(db.Sessao());
  db.Executar("DELETE FROM ZQMTBG08_GUIA_TOTALIZADORA");
  EXPECT_EQ(i.Importar(Recibo(Rodape(Assinado())), confianca), "0486");
  TGuiaEmpresa g(db.Sessao());
  g.CodigoBarras = kCodigoBarras;
  g.IdentificadorArquivo = kArquivo;
  ASSERT_TRUE(g.Salvar());
  db.Executar("DELETE FROM ZQMTBG13_ARQUIVO");
  EXPECT_EQ(i.Importar(Recibo(Rodape(Assinado())), confianca), "0487");
}
