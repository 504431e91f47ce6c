// The guide file's records filling the guide objects: "00" and "10" lines as the
// closing writes them (placeholder bar code, no bank data) and as the bank
// returns them (bank, branch, settlement and processing dates), "40" and "42"
// lines with every field at its place, and the way back through the database.
#include <gtest/gtest.h>

#include "base/Texto.h"
#include "core/domain/Cenario.h"
#include "domain/Empresa.h"
#include "domain/Endereco.h"
#include "domain/Rescisao.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "files/ArqGuia.h"
#include "persistence/Utilitarios.h"
#include "records/GuiaEmpresa.h"
#include "records/GuiaTrabalhador.h"

using namespace tuvo;
using namespace tuvo::teste;
using A = TArquivo;

namespace {

std::string Brancos(int n) { return A::EscreverPreenchimento(' ', n); }
std::string Zeros(int n) { return A::EscreverPreenchimento('0', n); }
// A text field as the file's bytes.
std::string Texto(const std::string& t, int n) { return texto::Utf8ParaWin1252(A::EscreverTexto(t, n)); }

// Ends a record: blanks up to position 527, then the sequence number.
std::string Fechar(std::string linha, int sequencia) {
  linha += Brancos(527 - static_cast<int>(linha.size()));
  return linha + A::EscreverNumero(sequencia, 6);
}

// A "00" header as the closing writes it.
std::string Cabecalho(const std::string& identificador, TDataHora pagamento) {
  std::string l = "00" + Brancos(51) + "1" + "02" + "VELK" + "1" + A::EscreverNumero(CnpjA, 14) +
                  Texto("ESCRITORIO CONTABIL", 30) + Texto("MARIA", 20) + Texto("RUA DOIS 20", 50) +
                  Texto("CENTRO", 20) + "70040010" + Texto("BRASILIA", 20) + "DF" + "0061" + "32345678" +
                  Texto("", 60) + "03315" + "0T" + A::EscreverData(pagamento) + "MELQ01" +
                  A::EscreverDataHora(D(1, 4, 2024)) + Zeros(8);
  EXPECT_EQ(l.size(), 340u);
  return Fechar(l + identificador + "ICP", 1);
}

struct TBanco {
  std::string banco = "000", agencia = "00000", quitacao = "00000000", processamento = "00000000";
};

// A "10" with the bar code and bank data given: the closing's has 44 "9"s and
// zeros, the bank's returned one its own.
std::string Empresa10(const std::string& codigo44, const TBanco& b = {}) {
  std::string l = "10" + std::string("1") + A::EscreverNumero(CnpjB, 14) + Zeros(36) + Texto("Padaria São João", 40) +
                  Texto("AV W3 SUL QUADRA 502", 50) + Texto("ASA SUL", 20) + "01234567" + Texto("SAO PAULO", 20) +
                  "SP" + "0011" + "33445566" + "2" + "515" + "4711302";
  EXPECT_EQ(l.size(), 216u);
  l += codigo44 + b.banco + b.agencia + b.quitacao + b.processamento + "0000";
  EXPECT_EQ(l.size(), 288u);
  return Fechar(l, 2);
}

// Positions 3-53 of a worker record.
std::string ChaveTrabalhador() {
  return "1" + A::EscreverNumero(CnpjB, 14) + "2" + A::EscreverNumero(CeiA, 14) + A::EscreverNumero(PisA, 11) +
         A::EscreverData(D(2, 1, 2000)) + "12";
}

// A "40" with its fields at the closing's positions.
std::string Trabalhador40(const std::string& ctps = "0123456", const std::string& serie = "00000") {
  std::string l = "40" + ChaveTrabalhador() + Texto("José da Silva", 70) + "N" + ctps + serie +
                  A::EscreverData(D(1, 2, 2010)) + A::EscreverData(D(10, 5, 1980)) + A::EscreverData(D(15, 3, 2024)) +
                  "I1" + A::EscreverData(D(1, 1, 2024)) + "2";
  EXPECT_EQ(l.size(), 171u);
  l += "252105" + std::string("1") + "07" + "44" + "01 " + A::EscreverData(D(1, 3, 2024)) + "N" + A::EscreverValor(0) +
       "N" + "00000" + A::EscreverValor(0) + "12345678909" + "000" + "0000" + Zeros(13) +
       A::EscreverData(D(7, 3, 2024)) + A::EscreverValor(3000.5) + A::EscreverData(D(7, 4, 2024)) +
       A::EscreverValor(1500.25) + A::EscreverData(D(7, 4, 2024)) + A::EscreverValor(3200) +
       A::EscreverData(D(7, 4, 2024)) + A::EscreverValor(12345678.91);
  EXPECT_EQ(l.size(), 353u);
  return Fechar(l + "N", 3);
}

// Twenty amounts, each telling its position apart: amount i (from 0) is
// 1 000 000 000 + 10 i reais and i cents, twelve of the thirteen digits, so a
// digit or a decimal out of place shows.
double Valor42(int i) { return 1000000000.0 + i * 10.0 + i / 100.0; }

std::string Valores42() {
  std::string l = "42" + ChaveTrabalhador();
  for (int i = 0; i < 20; ++i) l += A::EscreverValor(Valor42(i), 13);
  EXPECT_EQ(l.size(), 313u);
  return Fechar(l, 4);
}

const std::string kNoves(44, '9');
const std::string kIdentificador = "202404011030150001234567890123";

}  // namespace

TEST(GuideFileTest, EmployerRecordOfTheClosingFillsTheGuideUnderThePlaceholder) {
  TIbxUtils sessao;  // the records need no database
  TGuiaEmpresa guia(sessao);
  guia.TotalRecolhido = 99;
  TArqGuia::PreencherGuiaEmpresa(guia, Empresa10(kNoves), Cabecalho(kIdentificador, D(10, 4, 2024)));

  EXPECT_EQ(guia.CodigoBarras, "999999999997999999999997999999999997999999999997");
  EXPECT_EQ(guia.IdentificadorArquivo, kIdentificador);
  EXPECT_EQ(guia.DataRecolhimento, D(10, 4, 2024));
  EXPECT_EQ(guia.DataQuitacao, DataNula);
  EXPECT_EQ(guia.DataProcessamento, DataNula);
  EXPECT_EQ(guia.TotalRecolhido, 0);
  const TEmpresa& e = guia.Empresa();
  EXPECT_EQ(e.TipoInscricao, 1);
  EXPECT_EQ(e.Inscricao, std::to_string(CnpjB));
  EXPECT_EQ(e.RazaoSocial, "PADARIA SÃO JOÃO");
  EXPECT_EQ(guia.Empresa().Endereco().Logradouro, "AV W3 SUL QUADRA 502");
  EXPECT_EQ(guia.Empresa().Endereco().Bairro, "ASA SUL");
  EXPECT_EQ(guia.Empresa().Endereco().CEP, "01234567");
  EXPECT_EQ(guia.Empresa().Endereco().Localidade, "SAO PAULO");
  EXPECT_EQ(guia.Empresa().Endereco().UF, "SP");
  EXPECT_EQ(e.DDD, "0011");
  EXPECT_EQ(e.Telefone, "33445566");
  EXPECT_EQ(e.Simples, 2);
  EXPECT_EQ(e.FPAS, "515");
  EXPECT_EQ(e.CNAE, "4711302");
}

TEST(GuideFileTest, EmployerRecordOfTheBankCarriesTheBarCodeLineAndThePayment) {
  TIbxUtils sessao;  // the records need no database
  TGuiaEmpresa guia(sessao);
  // Blocks whose check digits are known: 9, 0 (remainder 1), 7, 9.
  const std::string codigo =
      "00000000001"
      "12345678901"
      "99999999999"
      "00000000001";
  TBanco b{"001", "01234", "20240411", "20240415"};
  TArqGuia::PreencherGuiaEmpresa(guia, Empresa10(codigo, b), Cabecalho(kIdentificador, D(10, 4, 2024)));
  EXPECT_EQ(guia.CodigoBarras,
            "000000000019"
            "123456789010"
            "999999999997"
            "000000000019");
  EXPECT_EQ(guia.Banco, "001");
  EXPECT_EQ(guia.Agencia, "01234");
  EXPECT_EQ(guia.DataQuitacao, D(11, 4, 2024));
  EXPECT_EQ(guia.DataProcessamento, D(15, 4, 2024));

  // A bar code that is not digits gives no line; dates that are not dates none.
  TArqGuia::PreencherGuiaEmpresa(guia,
                                 Empresa10(std::string(43, '1') + "X", TBanco{"001", "01234", "20241341", "2024xx15"}),
                                 Cabecalho(kIdentificador, D(10, 4, 2024)));
  EXPECT_EQ(guia.CodigoBarras, "");
  EXPECT_EQ(guia.DataQuitacao, DataNula);
  EXPECT_EQ(guia.DataProcessamento, DataNula);
}

TEST(GuideFileTest, WorkerRecordsFillTheWorkerPartAndTheTwentyAmounts) {
  TIbxUtils sessao;  // the records need no database
  TGuiaTrabalhador guia(sessao);
  TArqGuia::PreencherTrabalhador(guia, Trabalhador40());
  const TVinculo& v = guia.Vinculo();
  const TTrabalhador& t = guia.Trabalhador();
  const TRescisao& r = guia.Rescisao();
  EXPECT_EQ(v.TipoInscricao, 1);
  EXPECT_EQ(v.Inscricao, CnpjB);
  EXPECT_EQ(v.TipoInscricaoTomador, 2);
  EXPECT_EQ(v.InscricaoTomador, CeiA);
  EXPECT_EQ(v.Pis, PisA);
  EXPECT_EQ(t.Pis, std::to_string(PisA));
  EXPECT_EQ(v.DataAdmissao, D(2, 1, 2000));
  EXPECT_EQ(v.Categoria, 12);
  EXPECT_EQ(t.Nome, "JOSÉ DA SILVA");
  EXPECT_EQ(t.Ctps, "0123456");
  EXPECT_EQ(t.SerieCtps, "");  // zero
  EXPECT_EQ(v.DataOpcao, D(1, 2, 2010));
  EXPECT_EQ(t.DataNascimento, D(10, 5, 1980));
  EXPECT_EQ(v.DataMovimentacao, D(15, 3, 2024));
  EXPECT_EQ(v.CodigoMovimentacao, "I1");
  EXPECT_EQ(r.DT_DISSIDIO, D(1, 1, 2024));
  EXPECT_EQ(v.AvisoPrevio, 2);
  EXPECT_DOUBLE_EQ(r.VR_REMUNERACAO_ANTERIOR_RSCSO, 3000.5);
  EXPECT_DOUBLE_EQ(r.VR_REMUNERACAO_RESCISAO, 1500.25);
  EXPECT_DOUBLE_EQ(r.VR_AVISO_PREVIO, 3200);
  EXPECT_DOUBLE_EQ(guia.BaseMultaRescisoria, 12345678.91);

  TArqGuia::PreencherValores(guia, Valores42());
  const auto parcelas = guia.Parcelas();
  for (int i = 0; i < 20; ++i) EXPECT_DOUBLE_EQ(*parcelas[i], Valor42(i)) << "amount " << i;
  EXPECT_DOUBLE_EQ(r.VR_DEPOSITO_ANTERIOR_RESCISAO, Valor42(0));
  EXPECT_DOUBLE_EQ(r.VR_MULTA_CNTRO_ANTERIOR_RSCSO, Valor42(4));
  EXPECT_DOUBLE_EQ(r.VR_DEPOSITO_RESCISAO, Valor42(5));
  EXPECT_DOUBLE_EQ(r.VR_JAM_AVISO_PREVIO, Valor42(11));
  EXPECT_DOUBLE_EQ(r.VR_MULTA_CNTRO_MULTA_RESCISORIA, Valor42(19));
}

// line -> object -> row -> object: every column the records fill is stored and
// read back under its own name.
TEST(GuideFileTest, FilledGuidesAreStoredAndReadBackUnchanged) {
  TBancoTeste db(NomeTesteAtual());
  TGuiaEmpresa guia(db.Sessao());
  TArqGuia::PreencherGuiaEmpresa(guia, Empresa10(kNoves), Cabecalho(kIdentificador, D(10, 4, 2024)));
  ASSERT_TRUE(guia.Salvar());
  TGuiaEmpresa lida(db.Sessao());
  lida.CodigoBarras = guia.CodigoBarras;
  ASSERT_TRUE(lida.CarregarPorCodigoBarras());
  ASSERT_TRUE(lida.TemRegistro());
  EXPECT_EQ(lida.IdentificadorArquivo, kIdentificador);
  EXPECT_EQ(lida.DataRecolhimento, D(10, 4, 2024));
  EXPECT_EQ(lida.Empresa().Inscricao, guia.Empresa().Inscricao);
  EXPECT_EQ(lida.Empresa().RazaoSocial, "PADARIA SÃO JOÃO");
  EXPECT_EQ(lida.Empresa().Endereco().CEP, "01234567");
  EXPECT_EQ(lida.Empresa().DDD, "11");
  EXPECT_EQ(lida.Empresa().Telefone, "33445566");
  EXPECT_EQ(lida.Empresa().FPAS, "515");
  EXPECT_EQ(lida.Empresa().Simples, 2);
  EXPECT_EQ(lida.Empresa().CNAE, "4711302");

  TGuiaTrabalhador trabalhador(db.Sessao());
  TArqGuia::PreencherTrabalhador(trabalhador, Trabalhador40("0000000"));
  TArqGuia::PreencherValores(trabalhador, Valores42());
  trabalhador.CodigoBarras = guia.CodigoBarras;
  ASSERT_TRUE(trabalhador.Incluir());
  TGuiaTrabalhador lido(db.Sessao());
  lido.CodigoBarras = guia.CodigoBarras;
  ASSERT_TRUE(lido.CarregarPorGuia());
  ASSERT_EQ(lido.QuantidadeRegistros(), 1);
  EXPECT_EQ(lido.Vinculo().Pis, PisA);
  EXPECT_EQ(lido.Vinculo().Categoria, 12);
  EXPECT_EQ(lido.Vinculo().DataAdmissao, D(2, 1, 2000));
  EXPECT_EQ(lido.Vinculo().InscricaoTomador, CeiA);
  EXPECT_EQ(lido.Trabalhador().Nome, "JOSÉ DA SILVA");
  EXPECT_EQ(lido.Trabalhador().Ctps, "");
  EXPECT_EQ(lido.Rescisao().DT_DISSIDIO, D(1, 1, 2024));
  EXPECT_DOUBLE_EQ(lido.BaseMultaRescisoria, 12345678.91);
  const auto parcelas = lido.Parcelas();
  for (int i = 0; i < 20; ++i) EXPECT_DOUBLE_EQ(*parcelas[i], Valor42(i)) << "amount " << i;
  EXPECT_DOUBLE_EQ(lido.Total(), trabalhador.Total());
}
