// The resend request: the checks of each guide added, the file's lines
// (golden), and the request registered as a generated file of type 6 with one
// sent employer per guide, packed and named only once whole; a packing that
// fails leaves no file and no registration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/domain/Cenario.h"
#include "domain/Responsavel.h"
#include "envelope/LeitorEnvelope.h"
#include "files/Arquivo.h"
#include "files/SolicitacaoReenvio.h"
#include "persistence/Utilitarios.h"
#include "support/EscolhaArquivoRoteiro.h"
#include "support/ExecucaoCli.h"

using namespace tuvo;
using namespace tuvo::teste;
namespace fs = std::filesystem;

namespace {

// A typed line whose four blocks carry their check digits.
std::string Linha(const std::string& codigo44) { return TUtilitarios::LinhaDigitavel(codigo44); }
// Both codes are 44 digits. Linha turns them into the typed line that each guide carries.
const std::string kCodigoA = "85810000001912345678901099999999999700000000";
const std::string kCodigoB = "85820000002712345678901099999999999700000001";

TGuiaReenvio Guia(const std::string& codigo = kCodigoA) {
  // The inscription is given with punctuation; in the lines below it appears as 14 bare digits.
  return {1, "11.222.333/0001-81", D(15, 2, 2024), Linha(codigo)};
}

class SolicitacaoReenvioTest : public ::testing::Test {
 protected:
  // Inserts the responsible company (state R), which the header of the request is written from. It
  // also creates the output folder for the packed file.
  void SetUp() override {
    InserirEmpresa(db, 1, CnpjA, "R", "ESCRITORIO CENTRAL DE CONTABILIDADE");
    destino = db.Pasta() / "saida" / "GuiaTUVO.ZUT";
    fs::create_directories(destino.parent_path());
  }
  TBancoTeste db{NomeTesteAtual()};
  // Answers the file-choice dialog when told to through Responder, and records each request in
  // Pedidos.
  TEscolhaArquivoRoteiro escolha;
  fs::path destino;
};

}  // namespace

TEST_F(SolicitacaoReenvioTest, EachGuideIsCheckedAsItIsAdded) {
  TSolicitacaoReenvio s(db.Sessao(), escolha);
  std::string errada = Linha(kCodigoA);
  // The digit is moved by one, with 9 wrapping to 0, so that the line always differs from the
  // valid one in that position.
  errada[35] = errada[35] == '9' ? '0' : static_cast<char>(errada[35] + 1);  // the third block's digit
  const struct {
    const char* caso;
    TGuiaReenvio guia;
    std::string codigo;
  } casos[] = {
      {"no inscription", {1, "", D(15, 2, 2024), Linha(kCodigoA)}, "0240"},
      {"no type", {0, "11222333000181", D(15, 2, 2024), Linha(kCodigoA)}, "0239"},
      {"a CNPJ with a wrong digit", {1, "11222333000182", D(15, 2, 2024), Linha(kCodigoA)}, "0021"},
      {"no payment date", {1, "11222333000181", DataNula, Linha(kCodigoA)}, "0063"},
      {"an incomplete line", {1, "11222333000181", D(15, 2, 2024), Linha(kCodigoA).substr(0, 40)}, "0241"},
      {"a wrong check digit in the third block", {1, "11222333000181", D(15, 2, 2024), errada}, "0242"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Each invalid guide is refused, and CodigoErro holds the code listed for its case.
    EXPECT_FALSE(s.Incluir(c.guia));
    EXPECT_EQ(s.CodigoErro, c.codigo);
  }
  EXPECT_TRUE(s.Incluir(Guia()));
  // Adding the same guide a second time is refused with 0471, and the list keeps only the first.
  EXPECT_FALSE(s.Incluir(Guia()));
  EXPECT_EQ(s.CodigoErro, "0471");
  EXPECT_EQ(s.Guias().size(), 1u);
}

TEST_F(SolicitacaoReenvioTest, TheLinesOfThreeGuides) {
  TResponsavel r(db.Sessao());
  ASSERT_TRUE(r.CarregarResponsavel());
  TSolicitacaoReenvio s(db.Sessao(), escolha);
  ASSERT_TRUE(s.Incluir(Guia(kCodigoA)));
  ASSERT_TRUE(s.Incluir(Guia(kCodigoB)));
  ASSERT_TRUE(s.Incluir({2, "123456789010", D(16, 2, 2024), Linha("85830000003512345678901099999999999700000002")}));
  // The callback receives the header's first 54 characters. Its 30-character result fills the
  // identifier, here 30 sevens.
  const auto l = TSolicitacaoReenvio::MontarLinhas(r, s.Guias(), D(5, 3, 2024), [](const std::string& t) {
    EXPECT_EQ(t.size(), 54u);
    return std::string(30, '7');
  });
  const std::string brancos16(16, ' ');
  const std::vector<std::string> esperado = {
      "00503202402VELK111222333000181ESCRITORIO CENTRAL DEICP777777777777777777777777777777000001",
      "1111222333000181"
      "15022024"
      "85810000001912345678901099999999999700000000" +
          brancos16 + "000002",
      "1111222333000181"
      "15022024"
      "85820000002712345678901099999999999700000001" +
          brancos16 + "000003",
      "1200123456789010"
      "16022024"
      "85830000003512345678901099999999999700000002" +
          brancos16 + "000004",
      "900000003" + std::string(75, ' ') + "000005",
  };
  EXPECT_EQ(l, esperado);
  // Every line, the trailer included, is 90 wide. The trailer holds the guide count of three and
  // the sequence 000005.
  for (const auto& linha : l) EXPECT_EQ(TArquivo::LarguraLinha(linha), 90u);
}

TEST_F(SolicitacaoReenvioTest, TheRequestIsRegisteredPackedAndNamed) {
  TSolicitacaoReenvio s(db.Sessao(), escolha);
  // With no guides, Gerar fails with 0088 before asking for a file, so Pedidos stays empty.
  EXPECT_FALSE(s.Gerar());
  EXPECT_EQ(s.CodigoErro, "0088");
  EXPECT_TRUE(escolha.Pedidos().empty());
  ASSERT_TRUE(s.Incluir(Guia(kCodigoA)));
  ASSERT_TRUE(s.Incluir(Guia(kCodigoB)));
  escolha.Responder(destino);
  ASSERT_TRUE(s.Gerar()) << s.CodigoErro;
  // A successful Gerar empties the guide list. It records one file row of type 6 and one employer
  // row per guide, carrying the guide's typed line and payment date.
  EXPECT_TRUE(s.Guias().empty());
  EXPECT_EQ(db.Contar("ZQMTBG13_ARQUIVO WHERE NU_ARQUIVO = 6"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG15_ENVIO_EMPRESA WHERE CO_BARRAS_ENVIO_EMPRESA = '" + Linha(kCodigoB) +
                      "' AND DT_RECOLHIMENTO_ENVIO_EMPRESA = '2024-02-15'"),
            1);
  const TLeitorEnvelope envelope = TLeitorEnvelope::LerArquivo(destino);
  ASSERT_NE(envelope.Conteudo("GuiaTUVO.ZU"), nullptr);
  // The identifier occupies bytes 54 to 83 of the packed text, right after the 54 bytes it is
  // computed from.
  EXPECT_EQ(envelope.Conteudo("GuiaTUVO.ZU")->substr(54, 30), s.Identificador);
}

// A responsible name with accents: the header is written in Windows-1252, one
// byte per character, so every line keeps its 90 bytes and every field its
// place, and the identifier's checksum is the sum of the header's bytes 1-54.
TEST_F(SolicitacaoReenvioTest, AnAccentedResponsibleIsWrittenOneBytePerCharacter) {
  db.Executar("UPDATE ZQMTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'Contábil São João Ltda' WHERE IC_ESTADO_EMPRESA = 'R'");
  TSolicitacaoReenvio s(db.Sessao(), escolha);
  // The clock is fixed at 5 March 2024 09:08:07, so the identifier starts with 20240305090807000.
  s.RelogioServidor = [] { return D(5, 3, 2024) + (9 * 3600 + 8 * 60 + 7) / 86400.0; };
  ASSERT_TRUE(s.Incluir(Guia(kCodigoA)));
  ASSERT_TRUE(s.Incluir({2, "123456789010", D(16, 2, 2024), Linha(kCodigoB)}));
  escolha.Responder(destino);
  ASSERT_TRUE(s.Gerar()) << s.CodigoErro;
  const TLeitorEnvelope envelope = TLeitorEnvelope::LerArquivo(destino);
  ASSERT_NE(envelope.Conteudo("GuiaTUVO.ZU"), nullptr);
  const std::string bytes = *envelope.Conteudo("GuiaTUVO.ZU");
  const auto linhas = TArquivo::DividirLinhas(bytes);
  ASSERT_EQ(linhas.size(), 4u);
  for (const auto& l : linhas) EXPECT_EQ(l.size(), 90u) << l;
  const std::string& cabecalho = linhas[0];
  // Only 21 bytes of the name fit between offset 30 and ICP at 51, so the name is cut at Ltd.
  EXPECT_EQ(cabecalho.substr(30, 21),
            "Cont\xE1"
            "bil S\xE3o Jo\xE3o Ltd");
  EXPECT_EQ(cabecalho.substr(51, 3), "ICP");
  unsigned soma = 0;
  for (size_t i = 0; i < 54; ++i) soma += static_cast<unsigned char>(cabecalho[i]);
  // The last 13 digits of the identifier are the byte sum of the first 54 bytes, modulo 65536,
  // zero-filled.
  EXPECT_EQ(cabecalho.substr(54, 30),
            "20240305090807000" + TUtilitarios::CompletarZeros(std::to_string(soma % 65536), 13));
  EXPECT_EQ(cabecalho.substr(54, 30), s.Identificador);
  EXPECT_EQ(cabecalho.substr(84), "000001");

  // The whole file against its stored copy (TUVO_GRAVAR_COPIAS=1 writes it again).
  const fs::path copia = fs::path(TUVO_TEST_FIXTURES) / "reenvio" / "GuiaTUVO-acentuado.ZU";
  if (std::getenv("TUVO_GRAVAR_COPIAS")) {
    fs::create_directories(copia.parent_path());
    // The copy is rewritten before it is read, so with the variable set this comparison checks the
    // file against itself.
    std::ofstream(copia, std::ios::binary) << bytes;
  }
  std::ifstream f(copia, std::ios::binary);
  ASSERT_TRUE(f) << copia;
  std::stringstream esperado;
  esperado << f.rdbuf();
  EXPECT_EQ(bytes, esperado.str());
}

TEST_F(SolicitacaoReenvioTest, AFailedPackingLeavesNoFileAndNoRegistration) {
  TSolicitacaoReenvio s(db.Sessao(), escolha);
  ASSERT_TRUE(s.Incluir(Guia()));
  escolha.Responder(destino);
  // A copy path inside a folder that does not exist makes packing fail with 0489.
  s.Copia = db.Pasta() / "ausente" / "GuiaTUVO.ZU";
  EXPECT_FALSE(s.Gerar());
  EXPECT_EQ(s.CodigoErro, "0489");
  EXPECT_FALSE(fs::exists(destino));
  EXPECT_EQ(db.Contar("ZQMTBG13_ARQUIVO"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG15_ENVIO_EMPRESA"), 0);
  // Neither the destination file nor any row is left, and the guide stays in the list so it can be
  // generated again.
  EXPECT_EQ(s.Guias().size(), 1u);
}
