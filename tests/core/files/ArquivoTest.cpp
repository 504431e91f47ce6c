// The fixed-width file base: line splitting, field extraction by byte position
// over Windows-1252 lines, conversions, format checks with their codes, the
// writing conventions, opening files within their size limit, and the
// recording of inconsistencies with the abort on a message number the
// catalogue lacks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "base/Texto.h"
#include "domain/Inconsistencia.h"
#include "files/Arquivo.h"
#include "files/EAbortoArquivo.h"
#include "persistence/ComandoSQL.h"
#include "persistence/ENegocio.h"
#include "support/BancoTeste.h"
#include "support/ProgressoRoteiro.h"

using namespace tuvo;
namespace fs = std::filesystem;
using A = TArquivo;

namespace {

// Takes day, month and year in the order dates are read (25, 12, 2020) and passes them to
// CodificarData in its year, month, day order, so every expected date in the cases below reads the
// way it is written.
TDataHora D(int dia, int mes, int ano) { return datas::CodificarData(ano, mes, dia); }

// Reads in binary mode with no newline translation, so the comparison sees exactly the bytes on
// disk: the CR before each LF and the single Windows-1252 bytes of accented letters.
std::string LerBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// "JOSÉ" and "AÇÃO" as the payroll software writes them (Windows-1252).
const std::string kJose = "JOS\xC9";
// Each accented letter here is a single byte, so kJose and kAcao are four bytes each; the byte
// positions used in the field tests rely on that.
const std::string kAcao = "A\xC7\xC3O";

}  // namespace

// ================================================================== lines

TEST(ArquivoLinhas, SplitAtLfWithOptionalCrBeforeIt) {
  // Each case pairs raw file content with the lines DividirLinhas must return.
  struct Caso {
    std::string conteudo;
    std::vector<std::string> linhas;
  };
  // The rules the cases pin down: only LF ends a line, and a CR is dropped only when it comes
  // directly before that LF. A last line with no LF is still a line, and a final terminator adds
  // no empty line. Empty content gives no lines, while "\n" gives one empty line. The NUL case is
  // built with an explicit length so the byte stays inside the string and the line.
  const Caso casos[] = {
      {"", {}},
      {"A", {"A"}},
      {"A\n", {"A"}},
      {"A\r\n", {"A"}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\nB", {"A", "B"}},
      {"A\r\nB\nC", {"A", "B", "C"}},
      {"\n", {""}},
      {"A\r\n\r\n", {"A", ""}},
      {"A\n\n\nB", {"A", "", "", "B"}},
      {"A\rB\n", {"A\rB"}},  // a lone CR is content
      {"A\r\r\n", {"A\r"}},  // only the CR right before LF is taken
      {"A\r", {"A\r"}},      // no LF: not a terminator
      {std::string("A\0B\n", 4), {std::string("A\0B", 3)}},
  };
  // PrintToString shows the content with its control bytes escaped, so a failing case can be
  // identified.
  for (const auto& c : casos) EXPECT_EQ(A::DividirLinhas(c.conteudo), c.linhas) << testing::PrintToString(c.conteudo);
}

// The string and stream overloads of CarregarLinhas must split the same mixed content, with CRLF,
// a lone LF and an unterminated last line, into the same lines, keeping the Windows-1252 byte
// unchanged.
TEST(ArquivoLinhas, StringAndStreamGiveTheSameLines) {
  const std::string conteudo = "00" + kJose + "\r\n10X\n90";
  std::istringstream fluxo(conteudo);
  // A TIbxUtils built without a connection is enough here, because CarregarLinhas and Linhas never
  // reach the session.
  TIbxUtils semBanco;  // reading lines needs no database
  TArquivo a(semBanco), b(semBanco);
  a.CarregarLinhas(conteudo);
  b.CarregarLinhas(fluxo);
  EXPECT_EQ(a.Linhas(), b.Linhas());
  EXPECT_EQ(a.Linhas(), (std::vector<std::string>{"00" + kJose, "10X", "90"}));
}

// ======================================================== field extraction

TEST(ArquivoCampos, PositionsCountBytesAndTextsBecomeUtf8AfterCutting) {
  // Bytes: 1-2 "40", 3-6 JOSÉ (É is one byte), 7-10 AÇÃO, 11-12 "XY".
  const std::string linha = "40" + kJose + kAcao + "XY";
  // Guards the layout: if an accented letter took more than one byte, every start position in the
  // table below would shift.
  ASSERT_EQ(linha.size(), 12u);
  struct Caso {
    int inicio, tamanho;
    std::string esperado;
  };
  // Positions start at 1 and count bytes. Campo cuts first and converts to UTF-8 afterwards, so
  // {6,2} takes É (byte 6) and A (byte 7) and gives "ÉA". A width running past the end returns
  // only what exists ({11,10} gives "XY"). A start past the end, a start of 0 and a width of 0 all
  // give an empty string; a start of 0 is not shifted to 1.
  const Caso casos[] = {
      {1, 2, "40"}, {3, 4, "JOSÉ"}, {7, 4, "AÇÃO"},
      {6, 2, "ÉA"}, {11, 2, "XY"},  {11, 10, "XY"},  // short line: what exists
      {13, 5, ""},                                   // beyond the end
      {12, 1, "Y"}, {0, 3, ""},                      // positions start at 1
      {3, 0, ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(A::Campo(linha, c.inicio, c.tamanho), c.esperado) << c.inicio << "," << c.tamanho;
  // Trecho returns the raw bytes with no conversion, so it equals the single-byte kJose rather
  // than the UTF-8 "JOSÉ".
  EXPECT_EQ(A::Trecho(linha, 3, 4), kJose);
}

TEST(ArquivoCampos, TextIsRightTrimmedAndIndicatorsUpperCased) {
  // The line is 12 bytes: two blanks, JOSÉ (4), three blanks, x, ç (one byte) and a trailing
  // blank. Bytes 10-11 are x and ç, which CampoMaiusculo upper-cases after conversion, so an
  // accented letter comes out as "Ç".
  const std::string linha = "  " + kJose + "   x\xE7 ";
  EXPECT_EQ(A::CampoTexto(linha, 1, 9), "  JOSÉ");  // only the right side
  EXPECT_EQ(A::Campo(linha, 1, 9), "  JOSÉ   ");    // "as is"
  EXPECT_EQ(A::CampoMaiusculo(linha, 10, 2), "XÇ");
  // A field holding only blanks trims to an empty string, not to a single blank.
  EXPECT_EQ(A::CampoTexto("      ", 1, 6), "");
}

// TipoRegistro returns bytes 1-2 as a number only when both are ASCII digits; otherwise it returns
// the default it is given.
TEST(ArquivoCampos, RecordTypeIsTwoDigitsOrTheDefault) {
  struct Caso {
    std::string linha;
    int padrao, esperado;
  };
  // "00" yields 0, not the default, even on a full-length header. A single byte, an empty line, a
  // letter, a leading blank, a minus sign, or a high byte in second place all fall back to the
  // default: " 4" gives 0 and "-1" gives 7.
  const Caso casos[] = {
      {"00" + std::string(358, ' ') + "*", -1, 0},
      {"40ABC", -1, 40},
      {"90", 0, 90},
      {"4", -1, -1},
      {"", -1, -1},
      {"A0", -1, -1},
      {" 4", 0, 0},
      {"-1", 7, 7},
      {"4\xC9", -1, -1},
  };
  // The line is streamed as the failure message so the failing case can be identified.
  for (const auto& c : casos) EXPECT_EQ(A::TipoRegistro(c.linha, c.padrao), c.esperado) << c.linha;
}

// CampoInteiro gives 0 for any text that is not only digits: blanks, an empty field, a trailing
// letter or an inner blank. It also gives 0 when the digits overflow int32: eleven nines
// (99,999,999,999) exceed 2,147,483,647. "0000" is a valid zero.
TEST(ArquivoCampos, IntegerAndLongNumberGiveZeroForInvalidText) {
  const std::pair<std::string, int32_t> inteiros[] = {
      {"0012", 12}, {"  ", 0}, {"", 0}, {"12A", 0}, {"1 2", 0}, {"99999999999", 0}, {"0000", 0},
  };
  for (const auto& [campo, esperado] : inteiros) EXPECT_EQ(A::CampoInteiro(campo, 1, 20), esperado) << campo;

  // CampoNumero reads into int64, so a full 14-digit inscription such as 91222333000181 fits. Any
  // non-digit byte, or a field of blanks, gives 0.
  const std::pair<std::string, int64_t> longos[] = {
      {"00012345678901", 12345678901LL},
      {"91222333000181", 91222333000181LL},
      {"1234567890123X", 0},
      {"              ", 0},
  };
  for (const auto& [campo, esperado] : longos) EXPECT_EQ(A::CampoNumero(campo, 1, 14), esperado) << campo;
}

// CampoValor reads 15 digits by default and treats the last two as cents: "000000001234567" is
// 1234567 / 100 = 12345.67, and fifteen nines give 9999999999999.99. A letter or a field of blanks
// gives 0.
TEST(ArquivoCampos, AmountHasFifteenDigitsWithTwoImpliedDecimals) {
  const std::pair<std::string, double> casos[] = {
      {"000000001234567", 12345.67},
      {"000000000000000", 0.0},
      {"000000000000001", 0.01},
      {"000000000100000", 1000.00},
      {"999999999999999", 9999999999999.99},
      {"00000000012345A", 0.0},
      {"               ", 0.0},
  };
  // The "XX" prefix puts the field at position 3, so the start argument is exercised as well as
  // the conversion.
  for (const auto& [campo, esperado] : casos) EXPECT_DOUBLE_EQ(A::CampoValor("XX" + campo, 3), esperado) << campo;
}

// The guide files carry 13-digit amounts: the width read is the width given.
TEST(ArquivoCampos, AmountOfAnotherWidthReadsItsDigitsAsCents) {
  // With width 13, "0000000012345" is 12345 / 100 = 123.45. The "77" after the field would change
  // the result if more than 13 bytes were read.
  const std::pair<std::string, double> casos[] = {
      {"0000000012345", 123.45}, {"9999999999999", 99999999999.99}, {"0000000000001", 0.01}, {"000000001234A", 0.0},
      {"             ", 0.0},
  };
  for (const auto& [campo, esperado] : casos)
    EXPECT_DOUBLE_EQ(A::CampoValor("XX" + campo + "77", 3, 13), esperado) << campo;
}

// CampoDecimal drops dots and turns the comma into the decimal point: "1.234,5" becomes 1234.5.
// Text that is not a number, or an empty field, gives 0.
TEST(ArquivoCampos, PlainDecimalReadsCommaAsSeparatorAndDropsDots) {
  const std::pair<std::string, double> casos[] = {
      {"1.234,5", 1234.5}, {"50", 50.0}, {"0,25", 0.25}, {"abc", 0.0}, {"", 0.0},
  };
  for (const auto& [campo, esperado] : casos) EXPECT_DOUBLE_EQ(A::CampoDecimal(campo, 1, 10), esperado) << campo;
}

// CampoData reads 8 bytes as ddmmyyyy. All zeros or all blanks give DataNula. Anything else that
// is not a real calendar date gives DataInvalida: 31 February, 29 February of 2023 (not a leap
// year), separators, a letter, or a trailing blank. 2024 is a leap year, so 29/02/2024 is
// accepted.
TEST(ArquivoCampos, DateIsEmptyInvalidOrTheDate) {
  const std::pair<std::string, TDataHora> casos[] = {
      {"25122020", D(25, 12, 2020)}, {"29022024", D(29, 2, 2024)}, {"00000000", DataNula},     {"        ", DataNula},
      {"31022020", DataInvalida},    {"29022023", DataInvalida},   {"2512202 ", DataInvalida},  // seven digits
      {"25/12/20", DataInvalida},                                                               // six digits
      {"2512A020", DataInvalida},
  };
  for (const auto& [campo, esperado] : casos) EXPECT_EQ(A::CampoData(campo, 1), esperado) << campo;
}

// ============================================================ format checks

TEST(ArquivoVerificacoes, DigitsOnlyFailsWithCode0011AndTheText) {
  // VerificarDigitos accepts the empty field. It rejects a blank, a comma and the two UTF-8 bytes
  // of É. On failure, the state read through UltimoErroFormato holds code "0011" and the checked
  // text; on success both are empty.
  const std::pair<std::string, bool> casos[] = {
      {"", true}, {"0123", true}, {"12A4", false}, {" 123", false}, {"12,5", false}, {"\xC3\x89", false},
  };
  for (const auto& [campo, passa] : casos) {
    EXPECT_EQ(A::VerificarDigitos(campo), passa) << campo;
    EXPECT_EQ(A::UltimoErroFormato().codigo, passa ? "" : "0011") << campo;
    EXPECT_EQ(A::UltimoErroFormato().conteudo, passa ? "" : campo) << campo;
  }
}

// VerificarData is more lenient than CampoData. Zeros, blanks and any text shorter than 8 bytes
// pass. An 8-byte text that is not a valid ddmmyyyy date fails with "0212": month 13, 31 February,
// a letter, or inner blanks.
TEST(ArquivoVerificacoes, DateCheckFailsWithCode0212) {
  const std::pair<std::string, bool> casos[] = {
      {"00000000", true},  {"        ", true},  {"2512202", true},  // shorter than 8
      {"25122020", true},  {"29022024", true},  {"31022020", false}, {"29022023", false},
      {"2512202A", false}, {"00132020", false}, {"25 12 20", false},
  };
  for (const auto& [campo, passa] : casos) {
    EXPECT_EQ(A::VerificarData(campo), passa) << campo;
    EXPECT_EQ(A::UltimoErroFormato().codigo, passa ? "" : "0212") << campo;
  }
}

// VerificarBrancos passes on an empty text or on blanks only. VerificarZeros and VerificarNoves
// need the given count of '0' or '9' bytes, so a line shorter than that count fails rather than
// passing on what it has.
TEST(ArquivoVerificacoes, BlankZerosAndNinesCheckExactContents) {
  EXPECT_TRUE(A::VerificarBrancos(""));
  EXPECT_TRUE(A::VerificarBrancos("     "));
  EXPECT_FALSE(A::VerificarBrancos("   x "));

  EXPECT_TRUE(A::VerificarZeros(std::string(36, '0'), 36));
  EXPECT_FALSE(A::VerificarZeros(std::string(35, '0'), 36));  // short line
  EXPECT_FALSE(A::VerificarZeros(std::string(35, '0') + "1", 36));
  EXPECT_FALSE(A::VerificarZeros(std::string(36, ' '), 36));

  EXPECT_TRUE(A::VerificarNoves(std::string(51, '9'), 51));
  EXPECT_FALSE(A::VerificarNoves(std::string(50, '9'), 51));
  EXPECT_FALSE(A::VerificarNoves(std::string(50, '9') + "8", 51));
}

// Each check resets the stored error when it runs, so a passing check after a failure reports an
// empty code. The error must be read right after the check it belongs to.
TEST(ArquivoVerificacoes, EachCheckClearsTheErrorOfThePreviousOne) {
  ASSERT_FALSE(A::VerificarDigitos("X"));
  ASSERT_EQ(A::UltimoErroFormato().codigo, "0011");
  EXPECT_TRUE(A::VerificarBrancos("  "));
  EXPECT_EQ(A::UltimoErroFormato().codigo, "");
  ASSERT_FALSE(A::VerificarData("31022020"));
  EXPECT_TRUE(A::VerificarDigitos("1"));
  EXPECT_EQ(A::UltimoErroFormato().codigo, "");
}

// ================================================================== writing

// A writer's fields are text whose width counts the bytes they take in the
// file: one for "É", "?" for what has no Windows-1252 form.
TEST(ArquivoEscrita, TextIsUpperCasedCutOrFilledWithBlanks) {
  // A 45-character name, so the first case checks the cut at 40.
  const std::string nome45 = "MARIA DA CONCEICAO DOS SANTOS PEREIRA OLIVEIR";
  ASSERT_EQ(nome45.size(), 45u);
  // EscreverTexto upper-cases, cuts to a width counted in Windows-1252 bytes, and pads with blanks
  // on the right, or on the left when direita is set. For example, "São João da Conceição" at
  // width 7 becomes "SÃO JOÃ": seven file bytes, though more in UTF-8. CR, LF and tab each become
  // one blank, so "ANA\r\nSILVA\t" gives ANA, two blanks, SILVA, one blank, then one more blank of
  // padding up to 12.
  const struct {
    std::string texto;
    int largura;
    bool direita;
    std::string esperado;  // UTF-8
  } casos[] = {
      {nome45, 40, false, nome45.substr(0, 40)},
      {"ANA CLARA ", 40, false, "ANA CLARA " + std::string(30, ' ')},
      {"José", 6, false, "JOSÉ  "},
      {"ação", 4, false, "AÇÃO"},
      {"São João da Conceição", 7, false, "SÃO JOÃ"},
      {"ab", 5, true, "   AB"},
      {"", 3, false, "   "},
      {"日本", 3, false, "?? "},                      // no Windows-1252 form
      {"ANA\r\nSILVA\t", 12, false, "ANA  SILVA  "},  // a stored line break never splits a record
  };
  for (const auto& c : casos) {
    const std::string campo = A::EscreverTexto(c.texto, c.largura, c.direita);
    EXPECT_EQ(campo, c.esperado) << c.texto;
    // LarguraLinha counts the bytes a text will take once converted, so every field measures
    // exactly its width even when its UTF-8 length differs.
    EXPECT_EQ(A::LarguraLinha(campo), static_cast<size_t>(c.largura)) << c.texto;
  }
  // EscreverLiteral keeps the case and only cuts or pads. "Padaria São João Ltda" cut at 16 file
  // bytes is "Padaria São João", and "€uro" is four bytes padded to five.
  EXPECT_EQ(A::EscreverLiteral("Rh@Empresa.com", 16), "Rh@Empresa.com  ");
  EXPECT_EQ(A::EscreverLiteral("Padaria São João Ltda", 16), "Padaria São João");
  EXPECT_EQ(A::EscreverLiteral("€uro", 5), "€uro ");  // € is one byte (0x80)
}

// The lines become the file's bytes once, where they are written.
TEST(ArquivoEscrita, LinesBecomeWindows1252WithCrLfOnce) {
  // ConteudoArquivo converts each UTF-8 line to Windows-1252 and puts CRLF after every line, the
  // last one included. "São" written at width 4 is S, Ã as one byte, O and a blank.
  const std::vector<std::string> linhas = {"00" + A::EscreverTexto("São", 4), "90"};
  EXPECT_EQ(A::ConteudoArquivo(linhas), "00S\xC3O \r\n90\r\n");
  // The line in memory is still UTF-8, but its width is 6: the two type bytes plus the 4-byte
  // field.
  EXPECT_EQ(A::LarguraLinha(linhas[0]), 6u);
  EXPECT_EQ(A::ConteudoArquivo({}), "");
}

// EscreverNumero pads with zeros on the left. A value with more digits than the width throws
// out_of_range; a negative value throws invalid_argument.
TEST(ArquivoEscrita, NumbersAmountsAndDatesHaveFixedWidths) {
  EXPECT_EQ(A::EscreverNumero(123, 5), "00123");
  EXPECT_EQ(A::EscreverNumero(0, 3), "000");
  EXPECT_EQ(A::EscreverNumero(91222333000181LL, 14), "91222333000181");
  EXPECT_THROW(A::EscreverNumero(1000, 3), std::out_of_range);
  EXPECT_THROW(A::EscreverNumero(-1, 3), std::invalid_argument);

  // EscreverValor writes cents over 15 digits and rounds to the nearest cent, with a half cent
  // going up: 0.125 gives 13, 0.004 gives 0, and 0.29 gives exactly 29. A negative value or NaN
  // throws invalid_argument; 1e13 would need 16 digits and throws out_of_range.
  const std::pair<double, std::string> valores[] = {
      {12345.67, "000000001234567"}, {0.0, "000000000000000"},   {0.29, "000000000000029"},
      {0.125, "000000000000013"},    {0.004, "000000000000000"}, {9999999999999.99, "999999999999999"},
  };
  for (const auto& [v, esperado] : valores) EXPECT_EQ(A::EscreverValor(v), esperado) << v;
  EXPECT_THROW(A::EscreverValor(-0.01), std::invalid_argument);
  EXPECT_THROW(A::EscreverValor(NAN), std::invalid_argument);
  EXPECT_THROW(A::EscreverValor(1e13), std::out_of_range);

  // Dates are written as ddmmyyyy and date-times add hhmmss, giving 14 digits. DataNula gives all
  // zeros in both forms.
  EXPECT_EQ(A::EscreverData(D(5, 3, 2024)), "05032024");
  EXPECT_EQ(A::EscreverData(DataNula), "00000000");
  EXPECT_EQ(A::EscreverDataHora(D(5, 3, 2024) + datas::CodificarHora(14, 7, 9)), "05032024140709");
  EXPECT_EQ(A::EscreverDataHora(DataNula), std::string(14, '0'));
  EXPECT_EQ(A::EscreverPreenchimento('9', 4), "9999");
}

TEST(ArquivoEscrita, WrittenRecordReadsBackFieldByField) {
  // The record is assembled from UTF-8 pieces and converted to Windows-1252 once, as a writer's
  // lines are when they reach the file. It is then read back with the reading functions.
  const TDataHora nascimento = D(31, 12, 1980);
  const std::string linha =
      texto::Utf8ParaWin1252("40" + A::EscreverNumero(1, 1) + A::EscreverNumero(11222333000181LL, 14) +
                             A::EscreverTexto("José da Conceição", 30) + A::EscreverData(nascimento) +
                             A::EscreverValor(3210.5) + A::EscreverPreenchimento(' ', 3) + "*");
  // The widths add up to 74 bytes. The fields sit at 1-2, 3, 4-17, 18-47, 48-55, 56-70, 71-73 and
  // 74, which are the positions read below.
  ASSERT_EQ(linha.size(), 2u + 1 + 14 + 30 + 8 + 15 + 3 + 1);
  EXPECT_EQ(A::TipoRegistro(linha), 40);
  EXPECT_EQ(A::CampoInteiro(linha, 3, 1), 1);
  EXPECT_EQ(A::CampoNumero(linha, 4, 14), 11222333000181LL);
  // The name comes back upper-cased and without the blanks that padded it to 30.
  EXPECT_EQ(A::CampoTexto(linha, 18, 30), "JOSÉ DA CONCEIÇÃO");
  EXPECT_EQ(A::CampoData(linha, 48), nascimento);
  // 3210.5 was written as 000000000321050 and reads back as 321050 / 100.
  EXPECT_DOUBLE_EQ(A::CampoValor(linha, 56), 3210.5);
  EXPECT_EQ(A::Campo(linha, 74, 1), "*");
}

// ====================================================== opening and writing

class ArquivoDisco : public ::testing::Test {
 protected:
  // Each test gets its own database and its own folder, both named after the test, so files and
  // rows from other tests never mix.
  void SetUp() override {
    db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual());
    pasta = teste::PastaTeste(teste::NomeTesteAtual() + "_arquivos");
  }
  std::unique_ptr<teste::TBancoTeste> db;
  fs::path pasta;
};

// AbrirLeitura reports failure with false and raises nothing: for an empty path, a missing folder,
// a missing file, or a path that is a folder. The object stays closed each time.
TEST_F(ArquivoDisco, OpeningFailsWithoutRaisingForBadNames) {
  std::ofstream(pasta / "existe.re") << "00\r\n";
  const fs::path casos[] = {
      fs::path(),
      pasta / "nao-existe" / "TUVO.re",  // folder missing
      pasta / "ausente.re",              // file missing
      pasta,                             // a folder
  };
  for (const auto& nome : casos) {
    TArquivo a(db->Sessao());
    a.NomeArquivo = nome;
    EXPECT_FALSE(a.AbrirLeitura()) << nome;
    EXPECT_FALSE(a.Aberto());
  }
}

// ModoAcesso is '\0' until a read succeeds and 'L' afterwards. A second open while open returns
// false. Closing is idempotent, and reopening replaces the lines rather than adding to them.
TEST_F(ArquivoDisco, OpeningReadsEveryLineOnceUntilClosed) {
  std::ofstream(pasta / "TUVO.re", std::ios::binary) << "00" << kJose << "\r\n40\n90\r\n";
  TArquivo a(db->Sessao());
  a.NomeArquivo = pasta / "TUVO.re";
  EXPECT_EQ(a.ModoAcesso(), '\0');
  ASSERT_TRUE(a.AbrirLeitura());
  EXPECT_TRUE(a.Aberto());
  EXPECT_EQ(a.ModoAcesso(), 'L');
  EXPECT_EQ(a.Linhas(), (std::vector<std::string>{"00" + kJose, "40", "90"}));
  EXPECT_FALSE(a.AbrirLeitura());  // already open
  a.Fechar();
  EXPECT_FALSE(a.Aberto());
  a.Fechar();  // closing twice does nothing
  EXPECT_TRUE(a.AbrirLeitura());
  EXPECT_EQ(a.Linhas().size(), 3u);  // reloaded, not appended
}

// The size check uses the file's size before any byte is read: the 12-byte file is read at limit
// 12 and refused at 11. The refusal names the limit in bytes, or as 512 MiB for the default.
// Anything that is not a regular file, such as a FIFO or a device, is refused by its type before
// it is opened for reading.
TEST_F(ArquivoDisco, AFileBeyondTheLimitIsRefusedByItsSizeBeforeAByteIsRead) {
  std::ofstream(pasta / "dez.ZU", std::ios::binary) << "00\r\n40\r\n90\r\n";  // 12 bytes
  // 512 MiB and one byte, holding no data: refused by its size alone.
  const fs::path grande = pasta / "grande.ZU";
  // The file is created empty and then extended to one byte past the default limit.
  std::ofstream(grande, std::ios::binary).close();
  fs::resize_file(grande, TArquivo::TamanhoMaximoPadrao + 1);
  const fs::path fila = pasta / "fila.ZU";  // a named pipe nobody writes: never waited on
  // mkfifo is POSIX; the assertion stops the test if the pipe cannot be created.
  ASSERT_EQ(::mkfifo(fila.c_str(), 0600), 0);
  const struct {
    std::string caso;
    fs::path nome;
    uint64_t limite;
    std::string recusa;  // empty: read
  } casos[] = {
      {"at the limit", pasta / "dez.ZU", 12, ""},
      {"one byte beyond", pasta / "dez.ZU", 11, "Arquivo acima do limite de 11 bytes"},
      {"beyond 512 MiB", grande, TArquivo::TamanhoMaximoPadrao, "Arquivo acima do limite de 512 MiB"},
      {"a named pipe", fila, TArquivo::TamanhoMaximoPadrao, "Não é um arquivo comum"},
      {"a device", "/dev/zero", TArquivo::TamanhoMaximoPadrao, "Não é um arquivo comum"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TArquivo a(db->Sessao());
    a.NomeArquivo = c.nome;
    a.TamanhoMaximo = c.limite;
    // On refusal, AbrirLeitura and Aberto are false and no lines are loaded. ConteudoFalhaLeitura
    // gives the full path after a read, and after a refusal gives the reason, ": " and the file
    // name without its folder.
    EXPECT_EQ(a.AbrirLeitura(), c.recusa.empty());
    EXPECT_EQ(a.Aberto(), c.recusa.empty());
    EXPECT_EQ(a.RecusaLeitura(), c.recusa);
    EXPECT_EQ(a.Linhas().size(), c.recusa.empty() ? 3u : 0u);
    EXPECT_EQ(a.ConteudoFalhaLeitura(),
              c.recusa.empty() ? c.nome.string() : c.recusa + ": " + c.nome.filename().string());
  }
}

// GravarLinhas writes each stored line's bytes unchanged and follows every line with CRLF. A line
// already in Windows-1252, like one copied from a file read, keeps its single bytes.
TEST_F(ArquivoDisco, WritingPutsCrLfAfterEveryLineAndDeletingRemovesTheFile) {
  TArquivo a(db->Sessao());
  a.NomeArquivo = pasta / "saida.ZU";
  a.AdicionarLinha("00" + kAcao);  // a copy of a file read: its bytes
  a.AdicionarLinha("90");
  ASSERT_TRUE(a.GravarLinhas());
  EXPECT_EQ(LerBytes(a.NomeArquivo), "00" + kAcao + "\r\n90\r\n");

  // A second object reading the written file gets back exactly the lines the first one wrote.
  TArquivo b(db->Sessao());
  b.NomeArquivo = a.NomeArquivo;
  ASSERT_TRUE(b.AbrirLeitura());
  EXPECT_EQ(b.Linhas(), a.Linhas());

  // ExcluirArquivo returns true both when it removes the file and when there was no file left to
  // remove.
  EXPECT_TRUE(a.ExcluirArquivo());
  EXPECT_FALSE(fs::exists(a.NomeArquivo));
  EXPECT_TRUE(a.ExcluirArquivo());  // nothing left to delete
  // Writing into a folder that does not exist returns false instead of raising.
  a.NomeArquivo = pasta / "nao-existe" / "x.ZU";
  EXPECT_FALSE(a.GravarLinhas());

  // A link at the name (the kept copy of a file read has a fixed name) is
  // neither written through nor replaced.
  std::ofstream(pasta / "alvo.txt") << "intocado";
  // The name is made a symbolic link to another file. Writing must fail, leave the link in place
  // and the target untouched, and leave no temporary file behind in the folder.
  fs::create_symlink(pasta / "alvo.txt", pasta / "TESTE_OCORRENCIA_CHAVE.txt");
  a.NomeArquivo = pasta / "TESTE_OCORRENCIA_CHAVE.txt";
  EXPECT_FALSE(a.GravarLinhas());
  EXPECT_TRUE(fs::is_symlink(a.NomeArquivo));
  EXPECT_EQ(LerBytes(pasta / "alvo.txt"), "intocado");
  EXPECT_TRUE(teste::Temporarios(pasta).empty());
}

// ========================================================== inconsistencies

class ArquivoInconsistencias : public ::testing::Test {
 protected:
  // A fresh database per test, so the row counts start at zero.
  void SetUp() override { db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual()); }
  // Counts rows of the inconsistency table, with an optional WHERE clause appended.
  int Linhas(const std::string& filtro = {}) {
    return db->Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO" + (filtro.empty() ? "" : " WHERE " + filtro));
  }
  std::unique_ptr<teste::TBancoTeste> db;
};

// The header record supplies the responsible's fields and the worker record supplies both the
// employer's and the worker's. GravarInconsistencia stores the row under the file kind and sets
// CodigoErro to the message number padded to four digits: 113 becomes "0113".
TEST_F(ArquivoInconsistencias, RecordingStoresTheKeysUnderTheFileKindAndSetsTheCode) {
  TRegRegistro cabecalho, trabalhador;
  cabecalho[RegTipoRegistro] = "00";
  cabecalho[RegTipoInscricao] = "1";
  cabecalho[RegInscricao] = "11222333000181";
  cabecalho[RegNome] = "RESPONSAVEL LTDA";
  trabalhador[RegTipoRegistro] = "40";
  trabalhador[RegTipoInscricao] = "1";
  trabalhador[RegInscricao] = "44555666000108";
  trabalhador[RegNome] = "EMPREGADOR SA";
  trabalhador[RegPis] = "12345678919";
  trabalhador[RegCategoria] = "01";
  trabalhador[RegDataAdmissao] = "01022015";
  trabalhador[RegNomeTrabalhador] = "JOSÉ DA SILVA";

  TArquivo a(db->Sessao());
  a.TipoArquivo = ArquivoFolha;
  TDadosInconsistencia d;
  d.numeroMensagem = 113;
  d.linha = 7;
  d.tipoRegistro = "40";
  d.conteudo = "Tipo: X";
  d.DefinirResponsavel(cabecalho);
  d.DefinirEmpresa(trabalhador);
  d.DefinirTrabalhador(trabalhador);
  a.GravarInconsistencia(d);
  EXPECT_EQ(a.CodigoErro, "0113");

  TInconsistencia lista(db->Sessao());
  lista.ListarFolha();
  ASSERT_EQ(lista.QuantidadeRegistros(), 1);
  EXPECT_EQ(lista.NumeroMensagem, 113);
  EXPECT_EQ(lista.NumeroArquivo, 1);
  EXPECT_EQ(lista.LinhaErro, 7);
  EXPECT_EQ(lista.CodigoRegistro, "40");
  // Conteudo is compared after right-trimming, so trailing blanks from the stored value do not
  // matter.
  EXPECT_EQ(texto::ApararDireita(lista.Conteudo), "Tipo: X");
  EXPECT_EQ(lista.InscricaoResponsavel, "11222333000181");
  EXPECT_EQ(lista.RazaoSocialResponsavel, "RESPONSAVEL LTDA");
  EXPECT_EQ(lista.InscricaoEmpresa, "44555666000108");
  EXPECT_EQ(lista.RazaoSocialEmpresa, "EMPREGADOR SA");
  EXPECT_EQ(lista.Pis, "12345678919");
  EXPECT_EQ(lista.Categoria, "01");
  EXPECT_EQ(lista.NomeEmpregado, "JOSÉ DA SILVA");
  // The admission date given as ddmmyyyy ("01022015") is read back as "01/02/2015".
  EXPECT_EQ(lista.DataAdmissao, "01/02/2015");
}

// Number 9999 is not in the message catalogue. Recording it throws EAbortoArquivo, sets "0396" and
// stores no row. The same object then records a known number normally.
TEST_F(ArquivoInconsistencias, MissingMessageNumberAbortsWithCode0396AndStoresNothing) {
  TArquivo a(db->Sessao());
  a.TipoArquivo = ArquivoFolha;
  TDadosInconsistencia d;
  d.numeroMensagem = 9999;
  EXPECT_THROW(a.GravarInconsistencia(d), EAbortoArquivo);
  EXPECT_EQ(a.CodigoErro, "0396");
  EXPECT_EQ(Linhas(), 0);

  d.numeroMensagem = 151;  // a known number records again afterwards
  a.GravarInconsistencia(d);
  EXPECT_EQ(a.CodigoErro, "0151");
  EXPECT_EQ(Linhas(), 1);
}

// Bytes of a file that the database's code page cannot hold (NUL, the undefined
// 0x81, 0x8D, 0x8F, 0x90, 0x9D) must not cost the row: it is stored with "?".
TEST_F(ArquivoInconsistencias, BytesTheDatabaseCannotHoldAreStoredAsQuestionMarks) {
  const std::string linha = std::string("40") + '\x81' + "12A" + '\0' + '\x9D' + "\xC9Z";
  TArquivo a(db->Sessao());
  a.TipoArquivo = ArquivoFolha;
  TDadosInconsistencia d;
  d.numeroMensagem = 11;
  d.tipoRegistro = TArquivo::Campo(linha, 1, 2);
  d.conteudo = "Inscrição: " + TArquivo::Campo(linha, 3, 8);
  d.inscricaoEmpresa = TArquivo::Campo(linha, 3, 8);
  // A NUL inside a short key field is replaced in the same way, so the PIS is stored as "1?".
  d.pis = std::string("1") + '\0';
  a.GravarInconsistencia(d);
  TInconsistencia lista(db->Sessao());
  lista.ListarFolha();
  ASSERT_EQ(lista.QuantidadeRegistros(), 1);
  EXPECT_EQ(texto::ApararDireita(lista.Conteudo), "Inscrição: ?12A??ÉZ");
  EXPECT_EQ(lista.InscricaoEmpresa, "?12A??ÉZ");
  EXPECT_EQ(lista.Pis, "1?");
}

// Kinds 1 to 5 get two rows each, 10 in all. Clearing kind 1 (ArquivoFolha, stored as NU_ARQUIVO
// 1) removes only its two rows, leaving 8.
TEST_F(ArquivoInconsistencias, ClearingAKindLeavesTheOtherKinds) {
  for (int tipo = 1; tipo <= 5; ++tipo) {
    TArquivo a(db->Sessao());
    a.TipoArquivo = tipo;
    TDadosInconsistencia d;
    d.numeroMensagem = 385;
    a.GravarInconsistencia(d);
    a.GravarInconsistencia(d);
  }
  TArquivo folha(db->Sessao());
  folha.TipoArquivo = ArquivoFolha;
  ASSERT_TRUE(folha.LimparInconsistencias());
  EXPECT_EQ(Linhas("NU_ARQUIVO = 1"), 0);
  EXPECT_EQ(Linhas(), 8);
}

// When Comando is set, the row is written through that statement's transaction instead of the
// session's. The session's rollback leaves it in place, and the statement's commit keeps it under
// NU_ARQUIVO 3 for ArquivoFechamento.
TEST_F(ArquivoInconsistencias, WithAStatementTheRowBelongsToItsTransaction) {
  TArquivo a(db->Sessao());
  a.TipoArquivo = ArquivoFechamento;
  TComandoSQL comando(db->Sessao());
  comando.IniciarTransacao();
  a.Comando = &comando;
  db->Sessao().IniciarTransacao();
  TDadosInconsistencia d;
  d.numeroMensagem = 372;
  a.GravarInconsistencia(d);
  db->Sessao().DesfazerTransacao();  // the session's rollback does not reach it
  comando.ConfirmarTransacao();
  EXPECT_EQ(Linhas("NU_ARQUIVO = 3"), 1);
}

// ================================================== operations and progress

TEST(ArquivoOperacoes, BaseHasNoWholeFileOperationAndProgressIsOptional) {
  // The base class throws ENegocio for both whole-file operations.
  TIbxUtils semBanco;
  TArquivo a(semBanco);
  EXPECT_THROW(a.Importar(), ENegocio);
  EXPECT_THROW(a.Processar(), ENegocio);

  // With no progress object set, marking, advancing and asking for a cancel are harmless, and
  // Cancelado stays false.
  a.MarcarEtapa(1);  // no display: nothing happens
  a.AvancarProgresso();
  EXPECT_FALSE(a.Cancelado());

  // Once a progress object is set, the calls reach it. AvancarProgresso(true) advances and also
  // adds one to the total, so the total of 10 becomes 11 after two advances. Cancelado follows the
  // progress object's cancel request.
  teste::TProgressoRoteiro p;
  a.DefinirProgresso(&p);
  a.DefinirTotalProgresso(10);
  a.MarcarEtapa(ui::EtapaEmAndamento(2));
  a.AvancarProgresso();
  a.AvancarProgresso(true);
  EXPECT_EQ(p.Marcadores(), std::vector<int>{2});
  EXPECT_EQ(p.Total(), 11);
  EXPECT_EQ(p.Avancos(), 2);
  EXPECT_FALSE(a.Cancelado());
  p.SolicitarCancelamento();
  EXPECT_TRUE(a.Cancelado());
}
