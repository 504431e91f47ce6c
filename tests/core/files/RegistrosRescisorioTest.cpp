// The records of the rescission file: every field at its position, by a table of
// (record, position, length, expected) over records built from known values,
// so that a field moved or resized is caught by name and not absorbed by a
// regenerated sample.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Texto.h"
#include "domain/ContratoConsignado.h"
#include "domain/Empresa.h"
#include "domain/Rescisao.h"
#include "domain/Responsavel.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "files/RegistrosRescisorio.h"
#include "persistence/Utilitarios.h"
#include "support/BancoTeste.h"

using namespace tuvo;

namespace {

// Takes the date as day, month, year and passes it to CodificarData in year, month, day order, so
// D(2, 1, 2020) is 2 January 2020.
TDataHora D(int dia, int mes, int ano) { return datas::CodificarData(ano, mes, dia); }

// The fixture gives each test its own database, named after the running test. The link, worker and
// rescission are filled with known values, so every expected field below can be traced back to one
// assignment in SetUp.
class RegistrosRescisorio : public ::testing::Test {
 protected:
  teste::TBancoTeste db{teste::NomeTesteAtual()};
  TVinculo vinculo{db.Sessao()};
  TTrabalhador trabalhador{db.Sessao()};
  TRescisao rescisao{db.Sessao()};

  void SetUp() override {
    vinculo.TipoInscricao = 1;
    vinculo.Inscricao = 11222333000181;
    vinculo.TipoInscricaoTomador = 2;
    vinculo.InscricaoTomador = 123456789012;
    vinculo.Pis = 12345678901;
    vinculo.DataAdmissao = D(2, 1, 2020);
    vinculo.Categoria = 1;
    vinculo.DataOpcao = D(2, 1, 2020);
    vinculo.DataMovimentacao = D(5, 2, 2024);
    vinculo.CodigoMovimentacao = "i1";
    vinculo.AvisoPrevio = 2;
    vinculo.Cbo = "2124a5";
    vinculo.HorasSemanais = 44;
    vinculo.CodigoSaque = "01a";
    vinculo.DataInicioAviso = D(6, 1, 2024);
    vinculo.ReposicaoVaga = "";
    vinculo.Consignado = "S";
    vinculo.VagaPne = "";
    vinculo.DddRecrutador = 61;
    vinculo.TelefoneRecrutador = 912345678;
    vinculo.EmailRecrutador = "Rh@Empresa.com";
    vinculo.CboReposicao = "212405";
    trabalhador.Nome = "José da Conceição";
    trabalhador.Ctps = "123";
    trabalhador.SerieCtps = "";
    trabalhador.DataNascimento = D(31, 12, 1990);
    trabalhador.Sexo = 1;
    trabalhador.GrauInstrucao = "7";
    trabalhador.Cpf = "98765432100";
    trabalhador.DddCelular = 11;
    trabalhador.TelefoneCelular = 987654321;
    rescisao.DT_DISSIDIO = DataNula;
    rescisao.VR_DISSIDIO = 0;
    rescisao.IC_TIPO_PNSO_ALMNA = "P";
    rescisao.VR_PENSAO_ALMNA = 30;
    rescisao.VR_REMUNERACAO_ANTERIOR_RSCSO = 2000;
    // A value of 500.5 is written in cents, so it appears as 50050 in the fifteen-digit field at
    // 293.
    rescisao.VR_REMUNERACAO_RESCISAO = 500.5;
    rescisao.VR_AVISO_PREVIO = 300;
    rescisao.DT_DEVIDA_ANTERIOR_RESCISAO = D(15, 2, 2024);
    rescisao.DT_DEVIDA_RESCISAO = D(15, 2, 2024);
    rescisao.DT_DEVIDA_AVISO_PREVIO = D(15, 2, 2024);
    rescisao.DT_DEVIDA_MULTA_RESCISORIA = D(15, 2, 2024);
    rescisao.VR_DEPOSITO_ANTERIOR_RESCISAO = 160;
    rescisao.VR_JAM_MULTA_RESCISORIA = 0.29;
    rescisao.VR_MULTA_CNTRO_MULTA_RESCISORIA = 1.01;
  }
};

// Each entry is one field: a 1-based position, a length in bytes, and the exact bytes expected
// there.
struct Campo {
  int posicao;
  int tamanho;
  std::string esperado;
};

// Positions count the bytes of the line as the file carries it.
void Conferir(const std::string& linha, const std::vector<Campo>& campos, const std::string& nome) {
  // The line is compared after conversion to Windows-1252, so an accented letter such as É counts
  // as the single byte \xC9. That keeps the positions counting bytes and not UTF-8 code units.
  const std::string bytes = texto::Utf8ParaWin1252(linha);
  ASSERT_EQ(bytes.size(), 533u) << nome;
  // Both counts must be 533. If a character had no single-byte form, the sizes would differ and
  // every later position would shift.
  ASSERT_EQ(texto::ComprimentoUtf8(linha), 533u) << nome << ": one character for each byte";
  for (const auto& c : campos)
    EXPECT_EQ(bytes.substr(static_cast<size_t>(c.posicao - 1), static_cast<size_t>(c.tamanho)), c.esperado)
        << nome << " at " << c.posicao;
}

// A consigned link with alimony as a percentage: 30 percent is written as 03000 at 211. The base
// 2724.5 is written in cents as 272450 at 339, and the last argument 7 becomes the sequence 000007
// at 528.
TEST_F(RegistrosRescisorio, WorkerRecordOfAConsignedLinkWithAlimonyInPercent) {
  // The contract number has surrounding spaces; the record trims them, so Ctr-9/2024 starts right
  // at 361.
  const TContratoConsignado contrato{"bb001", "  Ctr-9/2024  ", D(10, 3, 2023)};
  // The output shows several conversions. The name is upper-cased and padded to 70 bytes. Ctps 123
  // is zero-filled to 0000123. The movement code i1 becomes I1, while the CBO and e-mail keep
  // their case.
  const std::string l = TRegistrosRescisorio::Trabalhador(vinculo, trabalhador, rescisao, true, 2724.5, &contrato, 7);
  Conferir(l,
           {{1, 2, "40"},
            {3, 1, "1"},
            {4, 14, "11222333000181"},
            {18, 1, "2"},
            {19, 14, "00123456789012"},
            {33, 11, "12345678901"},
            {44, 8, "02012020"},
            {52, 2, "01"},
            {54, 70, "JOS\xC9 DA CONCEI\xC7\xC3O" + std::string(53, ' ')},  // upper case, Windows-1252
            {124, 1, "S"},
            {125, 7, "0000123"},
            {132, 5, "00000"},  // empty series
            {137, 8, "02012020"},
            {145, 8, "31121990"},
            {153, 8, "05022024"},
            {161, 2, "I1"},
            {163, 8, "00000000"},  // no dissídio
            {171, 1, "2"},
            {172, 6, "2124a5"},  // CBO as typed
            {178, 1, "1"},
            {179, 2, "07"},
            {181, 2, "44"},
            {183, 3, "01a"},
            {186, 8, "06012024"},
            {194, 1, " "},
            {195, 15, std::string(15, '0')},
            {210, 1, "P"},
            {211, 5, "03000"},
            {216, 15, std::string(15, '0')},
            {231, 11, "98765432100"},
            {242, 20, std::string(20, '0')},
            {262, 8, "15022024"},
            {270, 15, "000000000200000"},
            {293, 15, "000000000050050"},
            {316, 15, "000000000030000"},
            {331, 8, "15022024"},
            {339, 15, "000000000272450"},
            {354, 1, "S"},
            {355, 1, "N"},  // blank replacement indicator
            {356, 5, "bb001"},
            {361, 40, "Ctr-9/2024" + std::string(30, ' ')},
            {401, 8, "10032023"},
            {409, 1, "N"},
            {410, 2, "61"},
            {412, 9, "912345678"},
            {421, 60, "Rh@Empresa.com" + std::string(46, ' ')},
            {481, 6, "212405"},
            {487, 2, "11"},
            {489, 9, "987654321"},
            {498, 30, std::string(30, ' ')},
            {528, 6, "000007"}},
           "40");

  // Not consigned: no contract fields; alimony by value.
  rescisao.IC_TIPO_PNSO_ALMNA = "V";
  // By value, 1234.56 goes into the fifteen-digit field at 216 as 123456 cents, and the percentage
  // field at 211 falls to zeros.
  rescisao.VR_PENSAO_ALMNA = 1234.56;
  vinculo.Consignado = "N";
  // Without a contract and with a zero base, the 45 contract bytes from 356 are blank, its date at
  // 401 is zeros, and the amount at 339 is zeros.
  const std::string n = TRegistrosRescisorio::Trabalhador(vinculo, trabalhador, rescisao, false, 0, nullptr, 8);
  Conferir(n,
           {{124, 1, "N"},
            {210, 1, "V"},
            {211, 5, "00000"},
            {216, 15, "000000000123456"},
            {339, 15, std::string(15, '0')},
            {354, 1, "N"},
            {356, 45, std::string(45, ' ')},
            {401, 8, "00000000"}},
           "40 not consigned");

  // A blank alimony type keeps its position (and the record its length).
  rescisao.IC_TIPO_PNSO_ALMNA = "";
  // The type byte at 210 becomes a space rather than being dropped, so the CPF still starts at
  // 231.
  Conferir(TRegistrosRescisorio::Trabalhador(vinculo, trabalhador, rescisao, false, 0, nullptr, 9),
           {{210, 21, " 00000" + std::string(15, '0')}, {231, 11, "98765432100"}}, "40 blank alimony");
}

// The record numbers 9 to 13 passed in come back at 528 as the six-digit sequence of each line.
TEST_F(RegistrosRescisorio, AmountsTotalsAndComplementRecords) {
  // The same link prefix as the 40 record is repeated from 3 to 53. The deposit 160 becomes 16000
  // at 54, the fine's JAM 0.29 becomes 29, and the fine's 1.01 becomes 101.
  const std::string l42 = TRegistrosRescisorio::Valores(vinculo, rescisao, 9);
  Conferir(l42,
           {{1, 2, "42"},
            {3, 51, std::string("1") + "11222333000181" + "2" + "00123456789012" + "12345678901" + "02012020" + "01"},
            {54, 13, "0000000016000"},
            {262, 13, "0000000000029"},  // JAM of the fine
            {301, 13, "0000000000101"},
            {314, 214, std::string(214, ' ')},
            {528, 6, "000009"}},
           "42");
  // Worked total: 16000 + 29 + 101 = 16130 cents, summed from the amounts in the 42 line itself.
  EXPECT_EQ(TRegistrosRescisorio::TotalDoRegistroValores(l42), 16000 + 29 + 101);

  // 30 complements of type 1: two "44" of 22 and 8 pairs, the second filled with
  // "0" from 222; none for an empty list.
  std::vector<TComplementoRegistro> trinta;
  // Entry i has year 2000 + i/12, month i%12 + 1 and value 10.5 + i. So i = 0 gives 200001 with
  // 1050 cents, and i = 29 gives 200206 with 3950 cents.
  for (int i = 0; i < 30; ++i) trinta.push_back({2000 + i / 12, i % 12 + 1, 10.5 + i});
  const auto c = TRegistrosRescisorio::Complementos(vinculo, 1, trinta, 10);
  ASSERT_EQ(c.size(), 2u);
  // Each pair takes 21 bytes: a six-digit year-month and fifteen digits of cents. Twenty-two pairs
  // fill 54 to 515, and the rest up to 527 is zeros.
  Conferir(c[0], {{1, 2, "44"}, {54, 21, "200001000000000001050"}, {516, 12, "000000000000"}, {528, 6, "000010"}},
           "44 first");
  // The second record begins with i = 22, which is November 2001 (200111). Its eighth and last
  // pair, i = 29, starts at 54 + 7 × 21 = 201.
  Conferir(c[1],
           {{1, 2, "44"},
            {54, 6, "200111"},
            {201, 21, "200206000000000003950"},
            {222, 306, std::string(306, '0')},
            {528, 6, "000011"}},
           "44 second");
  // Complement type 3 produces a record that starts with 46.
  EXPECT_EQ(TRegistrosRescisorio::Complementos(vinculo, 3, {{2023, 5, 1}}, 1)[0].substr(0, 2), "46");
  EXPECT_TRUE(TRegistrosRescisorio::Complementos(vinculo, 2, {}, 1).empty());

  // Totals: "80" and "90" carry the sums in cents and the record counts.
  TTotaisRescisorio t = TRegistrosRescisorio::TotaisDoVinculo(rescisao, 2724.5);
  // The record counts are set directly so that the count blocks of 80 and 90 can be checked.
  t.registros = {2, 1, 2, 0, 1};
  // The remuneration total here is 2000 + 500.5 + 300 = 2800.5, which is 280050 cents. The 2724.5
  // base goes separately into the field at 144.
  EXPECT_EQ(t.remuneracao, 280050);
  EXPECT_EQ(t.ValorGuia(), 16000 + 29 + 101);
  // At 159 the five counts are written as six-digit groups, followed by one group of zeros, 36
  // bytes in all. The 90 record below has two zero groups, 42 bytes.
  Conferir(TRegistrosRescisorio::TotaisEmpresa(1, 11222333000181, t, 12),
           {{1, 17, "80111222333000181"},
            {18, 36, std::string(36, '9')},
            {54, 15, "000000000016000"},
            {69, 15, "000000000000029"},
            {114, 15, "000000000000101"},
            {129, 15, "000000000280050"},
            {144, 15, "000000000272450"},
            {159, 36, "000002000001000002000000000001000000"},
            {195, 6, "000000"},
            {528, 6, "000012"}},
           "80");
  Conferir(TRegistrosRescisorio::TotaisArquivo(t, 13),
           {{1, 53, "90" + std::string(51, '9')},
            {54, 17, "00000000000280050"},
            {71, 16, "0000000000016000"},
            {87, 15, "000000000000029"},
            {132, 15, "000000000000101"},
            {147, 42, "000002000001000002000000000001000000000000"},
            {528, 6, "000013"}},
           "90");
}

TEST_F(RegistrosRescisorio, HeaderAndEmployerRecordWithTheGuideBarCode) {
  // The version is reduced to five digits. 3.3.15 gives 03315, and " 24.1.123456 " is trimmed and
  // cut to 24112.
  EXPECT_EQ(TRegistrosRescisorio::VersaoCabecalho("3.3.15"), "03315");
  EXPECT_EQ(TRegistrosRescisorio::VersaoCabecalho(" 24.1.123456 "), "24112");

  TResponsavel r(db.Sessao());
  r.TipoInscricao = 1;
  r.Inscricao = "11222333000181";
  r.RazaoSocial = "Contábil Ltda";
  r.Contato = "Maria";
  r.Endereco().Logradouro = "Rua A";
  r.Endereco().Bairro = "Centro";
  r.Endereco().CEP = "70000000";
  r.Endereco().Localidade = "Brasília";
  r.Endereco().UF = "df";
  r.DDD = "61";
  r.Telefone = "33334444";
  r.Email = "a@b.com";
  const std::string inicio =
      TRegistrosRescisorio::Cabecalho(r, "3.3.15", D(15, 2, 2024), D(13, 2, 2024) + (10 * 3600 + 5) / 86400.0);
  // Cabecalho stops at byte 340. CompletarCabecalho then places the 30-character value given to it
  // at 341 and fills the rest of the 533 bytes.
  ASSERT_EQ(texto::Utf8ParaWin1252(inicio).size(), 340u);
  Conferir(TRegistrosRescisorio::CompletarCabecalho(inicio, std::string(30, '1')),
           {{1, 2, "00"},
            {54, 7, "102VELK"},
            {61, 15, "111222333000181"},
            {76, 30,
             "CONT\xC1"
             "BIL LTDA" +
                 std::string(17, ' ')},
            {196, 8, "70000000"},
            {204, 20, "BRAS\xCDLIA" + std::string(12, ' ')},
            {224, 2, "DF"},
            {226, 12, "006133334444"},
            {238, 7, "A@B.COM"},
            {298, 7, "033150T"},
            {305, 8, "15022024"},
            {313, 6, "MELQ01"},
            {319, 14, "13022024100005"},
            {333, 8, "00000000"},
            {341, 30, std::string(30, '1')},
            {371, 3, "ICP"},
            {374, 154, std::string(154, ' ')},
            {528, 6, "000001"}},
           "00");

  TEmpresa e(db.Sessao());
  e.TipoInscricao = 2;
  e.Inscricao = "123456789012";
  // Its name is followed later by the bar code field at 217.
  e.RazaoSocial = "Obra São João";  // the bar code goes after it, by position
  // The seven-digit CEP is zero-filled to 01001000. The DDD and phone together become the twelve
  // digits 001122223333.
  e.Endereco().CEP = "1001000";
  e.Endereco().UF = "SP";
  e.DDD = "11";
  e.Telefone = "22223333";
  e.Simples = 1;
  e.FPAS = "507";
  e.CNAE = "4120400";
  const std::string l10 = TRegistrosRescisorio::Empresa(e, 2);
  // Before closing, the record holds 44 nines at 217 and 28 zeros from 261.
  Conferir(l10,
           {{1, 18,
             "102"
             "00123456789012"
             "0"},
            {18, 36, std::string(36, '0')},
            {54, 40, "OBRA S\xC3O JO\xC3O" + std::string(27, ' ')},
            {164, 8, "01001000"},
            {192, 2, "SP"},
            {194, 12, "001122223333"},
            {206, 11, "15074120400"},
            {217, 44, std::string(44, '9')},
            {261, 28,
             "000"
             "00000"
             "00000000"
             "00000000"
             "0000"},
            {289, 239, std::string(239, ' ')},
            {528, 6, "000002"}},
           "10");
  const std::string codigo = "85890000001000002392024021504412345600000002";
  ASSERT_EQ(codigo.size(), 44u);
  // Closing puts the 44-digit code at 217 and four digits from DigitosLinha at 285. The name and
  // the sequence 000002 stay where they were.
  Conferir(TRegistrosRescisorio::FecharEmpresa(l10, codigo),
           {{54, 40, "OBRA S\xC3O JO\xC3O" + std::string(27, ' ')},
            {217, 44, codigo},
            {261, 24, std::string(24, '0')},
            {285, 4, TUtilitarios::DigitosLinha(codigo)},
            {528, 6, "000002"}},
           "10 closed");
  // The placeholder line the guides are first stored under.
  EXPECT_EQ(TUtilitarios::LinhaDigitavel(std::string(44, '9')), "999999999997999999999997999999999997999999999997");
}

}  // namespace
