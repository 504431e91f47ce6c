// tuvo-cli envelope show and signature verify: their outputs and exit statuses
// (0 done, 2 flagged or refused, 1 not an envelope or a usage error), with no
// program database needed; the text they take from outside reaches a terminal
// with its control characters escaped, a pipe or a file byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "envelope/Envelope.h"
#include "envelope/FormatoEnvelope.h"
#include "support/BancoTeste.h"
#include "support/CmsTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using tuvo::teste::LerArquivo;

namespace {

struct TSaida {
  int codigo = -1;
  std::string saida;
  std::string erros;
};

// Runs tuvo-cli in the folder (also its program folder), streams apart, with
// the variables of `ambiente` ("NAME=value ...") set.
TSaida Rodar(const fs::path& pasta, const std::string& argumentos, const std::string& ambiente = {}) {
  // Both streams go to files rather than a terminal, so the command's output is compared byte for
  // byte, and stdin is /dev/null so any question the command asks reads end of input instead of
  // waiting.
  const fs::path saida = pasta / "stdout.txt", erros = pasta / "stderr.txt";
  const std::string cmd = "cd '" + pasta.string() + "' && " + (ambiente.empty() ? "" : "env " + ambiente + " ") +
                          TUVO_CLI_PATH + " --dir '" + pasta.string() + "' " + argumentos + " > '" + saida.string() +
                          "' 2> '" + erros.string() + "' < /dev/null";
  // std::system answers a wait status; a run ended by a signal has no exit status and is reported
  // as -1.
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, LerArquivo(saida), LerArquivo(erros)};
}

void Gravar(const fs::path& arquivo, const std::string& conteudo) {
  // Binary mode so the bytes land unchanged; the envelope tests rely on "registro" staying exactly
  // 8 bytes.
  std::ofstream(arquivo, std::ios::binary) << conteudo;
}

// An envelope "E.ZUT" of one file "A.ZU" in the folder.
void Envelope(const fs::path& pasta) {
  Gravar(pasta / "A.ZU", "registro");
  // The seal records the field tparquivo=3 and the single file A.ZU; the JSON test below expects
  // exactly these.
  ASSERT_TRUE(tuvo::GerarEnvelope(pasta, "E.ZUT", {{"tparquivo", "3"}}, {"A.ZU"}));
}

}  // namespace

TEST(CliEnvelope, ShowsTheSealAsJson) {
  const fs::path pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  Envelope(pasta);
  const auto r = Rodar(pasta, "envelope show E.ZUT --json");
  EXPECT_EQ(r.codigo, 0) << r.erros;
  // The expected seal lists the envelope and content fields at index 0 and the business field at
  // index 1, then each packed file with its size (8 for "registro"), its SHA-256 computed here
  // rather than written out, and ok true; "unlisted" is empty because the zip holds no entry
  // beyond the seal's list.
  EXPECT_EQ(r.saida,
            "{\"fields\": [{\"name\": \"VNTStamp.envelope.requiredlevel\", \"index\": 0, \"value\": \"2\"}, "
            "{\"name\": \"VNTStamp.content.file.name\", \"index\": 0, \"value\": \"A.ZU\"}, "
            "{\"name\": \"VNTStamp.bussinessinfo.field.tparquivo\", \"index\": 1, \"value\": \"3\"}], "
            "\"files\": [{\"name\": \"A.ZU\", \"size\": 8, \"sha256\": \"" +
                tuvo::envelope::Sha256Hex("registro") + "\", \"ok\": true}], \"unlisted\": []}\n");
  EXPECT_EQ(r.erros, "");
}

TEST(CliEnvelope, ExtractsTheFilesAndSaysSoInText) {
  const fs::path pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  Envelope(pasta);
  const auto r = Rodar(pasta, "envelope show E.ZUT --extract saida");
  EXPECT_EQ(r.codigo, 0) << r.erros;
  EXPECT_EQ(LerArquivo(pasta / "saida" / "A.ZU"), "registro");
  // The text report puts two spaces between a file's name and its size.
  EXPECT_NE(r.saida.find("A.ZU  8 bytes"), std::string::npos) << r.saida;
  EXPECT_NE(r.saida.find("Envelope íntegro."), std::string::npos) << r.saida;
}

namespace {

// One exit-status case: its name (also the test's name), the command's arguments, an optional step
// that spoils the envelope, and the status expected.
struct CasoSaida {
  const char* nome;
  const char* argumentos;
  // What is done to the envelope "E.ZUT" (made first) before the command.
  void (*preparar)(const fs::path& pasta);
  // 0 intact, 2 a flagged envelope, 1 not an envelope, a missing file or a usage error.
  int codigo;
};

// Without this, gtest would print the case as raw bytes; the name is enough to tell cases apart.
void PrintTo(const CasoSaida& c, std::ostream* os) { *os << c.nome; }

class CliEnvelopeStatus : public ::testing::TestWithParam<CasoSaida> {};

}  // namespace

TEST_P(CliEnvelopeStatus, ExitStatus) {
  const auto& c = GetParam();
  const fs::path pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  Envelope(pasta);
  // A null preparar runs the command on the envelope just as GerarEnvelope wrote it.
  if (c.preparar) c.preparar(pasta);
  const auto r = Rodar(pasta, c.argumentos);
  EXPECT_EQ(r.codigo, c.codigo) << r.saida << r.erros;
}

// The names double as test names, so each must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliEnvelopeStatus,
    ::testing::Values(
        CasoSaida{"intact", "envelope show E.ZUT", nullptr, 0},
        CasoSaida{"altered_file", "envelope show E.ZUT --json",
                  [](const fs::path& p) {
                    // Entry 1 (after the seal) gets other content: the seal no longer matches.
                    ASSERT_EQ(
                        std::system(("ziptool '" + (p / "E.ZUT").string() + "' replace_file_contents 1 outro").c_str()),
                        0);
                  },
                  2},
        CasoSaida{"unlisted_entry", "envelope show E.ZUT",
                  [](const fs::path& p) {
                    // An entry the seal does not list makes the envelope flagged (2) even though
                    // every listed file still matches.
                    ASSERT_EQ(std::system(("ziptool '" + (p / "E.ZUT").string() + "' add extra.txt x").c_str()), 0);
                  },
                  2},
        CasoSaida{"not_an_envelope", "envelope show E.ZUT",
                  [](const fs::path& p) { Gravar(p / "E.ZUT", "texto qualquer"); }, 1},
        CasoSaida{"missing_file", "envelope show NAO.ZUT", nullptr, 1},
        CasoSaida{"usage_without_file", "envelope show", nullptr, 1},
        CasoSaida{"usage_unknown_subcommand", "envelope list E.ZUT", nullptr, 1}),
    [](const auto& info) { return std::string(info.param.nome); });

namespace {

using tuvo::teste::AssinarCms;
using tuvo::teste::TIdentidadeTeste;

// The signed content; a verify that succeeds writes exactly this text to stdout.
const char* const kConteudo = "<footer><content_id>123</content_id><protocol_id>P-1</protocol_id></footer>\n";

// Every key pair is valid from one day before now to thirty days after (86400 seconds a day). The
// impostor bears the same signer name, "Banco", but is issued by another authority, so a matching
// name alone must not be trusted.
struct TChaves {
  time_t agora = time(nullptr);
  TIdentidadeTeste ac = TIdentidadeTeste::Autoridade("AC", agora - 86400, agora + 86400 * 30);
  TIdentidadeTeste banco = TIdentidadeTeste::Assinante("Banco", ac, agora - 86400, agora + 86400 * 30);
  TIdentidadeTeste estranha = TIdentidadeTeste::Autoridade("Outra AC", agora - 86400, agora + 86400 * 30);
  TIdentidadeTeste impostor = TIdentidadeTeste::Assinante("Banco", estranha, agora - 86400, agora + 86400 * 30);
};

const TChaves& Chaves() {
  // Built once, on the first call, and shared by every case, so the keys are generated only once
  // per run and all cases share one time window.
  static const TChaves c;
  return c;
}

struct CasoAssinatura {
  const char* nome;
  bool doBanco;         // signed by the bank's signer, else by the impostor
  bool alterada;        // one character of the base64 changed
  const char* opcoes;   // after the file name
  bool pastaConfiavel;  // "certs" holds the bank's authority
  int codigo;
  const char* ambiente = "";  // variables of the run
};

void PrintTo(const CasoAssinatura& c, std::ostream* os) { *os << c.nome; }

class CliSignature : public ::testing::TestWithParam<CasoAssinatura> {};

}  // namespace

// Signs kConteudo, optionally corrupts the base64, writes it, sets up the trust folder or the
// machine's store, then runs verify with the case's options and environment.
TEST_P(CliSignature, PrintsTheContentOrRefusesWithFE0491) {
  const auto& c = GetParam();
  const fs::path pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  std::string mensagem = AssinarCms(kConteudo, c.doBanco ? Chaves().banco : Chaves().impostor);
  if (c.alterada) mensagem = tuvo::teste::AlterarAssinatura(mensagem);
  Gravar(pasta / "assinatura.txt", mensagem);
  if (c.pastaConfiavel) {
    fs::create_directory(pasta / "certs");
    Chaves().ac.GravarCertificado(pasta / "certs" / "ac.pem");
  }
  // The machine's store file is written only for cases whose environment names it; SSL_CERT_FILE
  // then points the run at the bank's authority.
  if (std::string(c.ambiente).find("maquina.pem") != std::string::npos)
    Chaves().ac.GravarCertificado(pasta / "maquina.pem");
  const auto r = Rodar(pasta, std::string("signature verify assinatura.txt ") + c.opcoes, c.ambiente);
  EXPECT_EQ(r.codigo, c.codigo) << r.erros;
  // Status 1 cases (usage) check only the code; a refusal must print nothing on stdout and name
  // FE0491 on stderr.
  if (c.codigo == 0) {
    EXPECT_EQ(r.saida, kConteudo);
    EXPECT_EQ(r.erros, "");
  } else if (c.codigo == 2) {
    EXPECT_EQ(r.saida, "");
    EXPECT_NE(r.erros.find("[Erro] FE0491\n"), std::string::npos) << r.erros;
  }
}

// Only the bank's own signature with its authority in reach, through --trust-store or the
// machine's store, ends in 0; a trust folder that is named but absent is a refusal (2), while
// --trust-store without a value is a usage error (1).
INSTANTIATE_TEST_SUITE_P(
    Cases, CliSignature,
    ::testing::Values(
        CasoAssinatura{"valid_signature_of_an_untrusted_signer", true, false, "", false, 2},
        CasoAssinatura{"altered", true, true, "--trust-store certs", true, 2},
        CasoAssinatura{"foreign_without_trust_store", false, false, "", false, 2},
        CasoAssinatura{"foreign_with_trust_store", false, false, "--trust-store certs", true, 2},
        CasoAssinatura{"trusted", true, false, "--trust-store certs", true, 0},
        CasoAssinatura{"trusted_by_the_machines_store", true, false, "", false, 0, "SSL_CERT_FILE=maquina.pem"},
        CasoAssinatura{"foreign_beside_the_machines_store", false, false, "", false, 2, "SSL_CERT_FILE=maquina.pem"},
        CasoAssinatura{"trust_store_missing", true, false, "--trust-store certs", false, 2},
        CasoAssinatura{"usage_without_file", true, false, "--trust-store", false, 1}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(CliSignatureFile, MissingFileIsAnError) {
  const fs::path pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  // A file that does not exist is an error (1), not a refused signature (2).
  EXPECT_EQ(Rodar(pasta, "signature verify nao.txt").codigo, 1);
}

TEST(CliSignatureFile, AFileOverTheReceiptLimitIsRefusedUnread) {
  const fs::path pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  Gravar(pasta / "grande.txt", AssinarCms(kConteudo, Chaves().banco));
  // Extending the file to 16 MiB plus one byte (16777217) puts it one byte past the limit; the
  // added bytes are zeros and the command must refuse it by size alone.
  fs::resize_file(pasta / "grande.txt", (uintmax_t{16} << 20) + 1);
  const auto r = Rodar(pasta, "signature verify grande.txt");
  EXPECT_EQ(r.codigo, 2);
  EXPECT_EQ(r.saida, "");
  EXPECT_EQ(r.erros,
            "O arquivo grande.txt tem 16777217 bytes, mais que o limite de 16 MiB de um recibo de protocolo; "
            "não foi lido.\n");
}

// In a program folder the trust folder comes from MELQ.ini and a refusal shows
// the catalogue's text.
TEST(CliSignatureFile, ProgramFolderGivesTheTrustFolderAndTheMessageText) {
  // No --trust-store is given in this test: the folder comes from the PASTA_CERTIFICADOS line of
  // MELQ.ini, relative to the program folder.
  const fs::path pasta = tuvo::teste::PastaPrograma(tuvo::teste::NomeTesteAtual(), "PASTA_CERTIFICADOS=certs\n");
  fs::create_directory(pasta / "certs");
  Chaves().ac.GravarCertificado(pasta / "certs" / "ac.pem");
  Gravar(pasta / "banco.txt", AssinarCms(kConteudo, Chaves().banco));
  Gravar(pasta / "impostor.txt", AssinarCms(kConteudo, Chaves().impostor));

  const auto aceita = Rodar(pasta, "signature verify banco.txt");
  EXPECT_EQ(aceita.codigo, 0) << aceita.erros;
  EXPECT_EQ(aceita.saida, kConteudo);

  const auto recusa = Rodar(pasta, "signature verify impostor.txt");
  EXPECT_EQ(recusa.codigo, 2);
  EXPECT_NE(
      recusa.erros.find(
          "[Erro] FE0491 - Assinatura digital do recibo de protocolo inválida. O protocolo não foi registrado.\n"),
      std::string::npos)
      << recusa.erros;
  // The reason is kept in the program folder's log.
  EXPECT_NE(LerArquivo(pasta / "LogErro.log").find("nenhum certificado confiável"), std::string::npos);
}

namespace {

// Signed content that would drive a terminal: an escape sequence, a carriage
// return, a backspace, DEL, the C1 control CSI and a byte that is no UTF-8;
// tab, newline and accents are plain text.
const std::string kHostil =
    "a\x1b]0;titulo\x07"
    "b\rc\bd\x7f\xC2\x9B"
    "2J\xFF\tç\n";
// Each control byte, DEL, the two bytes of the C1 character and the byte 0xFF appear as \xHH in
// upper-case hex; tab, newline and "ç" pass as they are.
const std::string kHostilEscapado = "a\\x1B]0;titulo\\x07b\\x0Dc\\x08d\\x7F\\xC2\\x9B2J\\xFF\tç\n";

}  // namespace

TEST(CliSignatureTerminal, EscapesControlCharactersOnATerminalOnly) {
  const fs::path pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  fs::create_directory(pasta / "certs");
  Chaves().ac.GravarCertificado(pasta / "certs" / "ac.pem");
  Gravar(pasta / "hostil.txt", AssinarCms(kHostil, Chaves().banco));
  // Run under a terminal the output is escaped; run with stdout to a file below, the same content
  // comes out unchanged.
  const auto terminal = tuvo::teste::RodarCliEmTerminal(pasta, "signature verify hostil.txt --trust-store certs");
  EXPECT_EQ(terminal.status, 0) << terminal.erros;
  EXPECT_EQ(terminal.saida, kHostilEscapado);
  const auto arquivo = Rodar(pasta, "signature verify hostil.txt --trust-store certs");
  EXPECT_EQ(arquivo.codigo, 0) << arquivo.erros;
  EXPECT_EQ(arquivo.saida, kHostil);
}

// A seal value with control characters (written as character references in
// the seal's XML, which the packing itself would never write).
TEST(CliEnvelopeTerminal, EscapesControlCharactersOnATerminalAndAlwaysInJson) {
  const fs::path pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  Gravar(pasta / "A.ZU", "registro");
  // MARCA only marks where the field's value sits in the seal's XML, so it can be replaced below.
  ASSERT_TRUE(tuvo::GerarEnvelope(pasta, "E.ZUT", {{"nome", "MARCA"}}, {"A.ZU"}));
  // Entry 0 of the zip is the seal.
  const auto selo = tuvo::teste::RodarComando("ziptool '" + (pasta / "E.ZUT").string() + "' cat 0");
  ASSERT_EQ(selo.codigo, 0);
  ASSERT_NE(selo.saida.find(">MARCA<"), std::string::npos) << selo.saida;
  std::string hostil = selo.saida;
  // Five characters replace "MARCA"; the envelope still checks as intact because only the seal's
  // text changes, not the listed files.
  hostil.replace(hostil.find("MARCA"), 5, "a&#x1b;]0;titulo&#x7;b&#xd;c&#x8;d&#x7f;&#x9b;2J&#x9;ç&#xa;");
  ASSERT_EQ(
      std::system(("ziptool '" + (pasta / "E.ZUT").string() + "' replace_file_contents 0 '" + hostil + "'").c_str()),
      0);
  // What the character references decode to: U+009B becomes the UTF-8 pair C2 9B, and unlike
  // kHostil there is no invalid byte, since a reference always names a character.
  const std::string valor =
      "a\x1b]0;titulo\x07"
      "b\rc\bd\x7f\xC2\x9B"
      "2J\tç\n";
  // A text report line: two spaces, the field's name, its index in brackets, " = ", then the
  // value.
  const std::string linha = "  VNTStamp.bussinessinfo.field.nome [1] = ";

  const auto terminal = tuvo::teste::RodarCliEmTerminal(pasta, "envelope show E.ZUT");
  EXPECT_EQ(terminal.status, 0) << terminal.erros;
  EXPECT_NE(terminal.saida.find(linha + "a\\x1B]0;titulo\\x07b\\x0Dc\\x08d\\x7F\\xC2\\x9B2J\tç\n"), std::string::npos)
      << terminal.saida;
  // No raw ESC may reach the terminal anywhere in the report, not only in this field.
  EXPECT_EQ(terminal.saida.find('\x1b'), std::string::npos);
  EXPECT_NE(terminal.saida.find("Envelope íntegro."), std::string::npos);

  const auto arquivo = Rodar(pasta, "envelope show E.ZUT");
  EXPECT_EQ(arquivo.codigo, 0) << arquivo.erros;
  EXPECT_NE(arquivo.saida.find(linha + valor), std::string::npos) << arquivo.saida;

  const std::string json = "\"value\": \"a\\u001b]0;titulo\\u0007b\\rc\\u0008d\\u007f\\u009b2J\\tç\\n\"";
  const auto jsonTerminal = tuvo::teste::RodarCliEmTerminal(pasta, "envelope show E.ZUT --json");
  EXPECT_EQ(jsonTerminal.status, 0) << jsonTerminal.erros;
  EXPECT_NE(jsonTerminal.saida.find(json), std::string::npos) << jsonTerminal.saida;
  const auto jsonArquivo = Rodar(pasta, "envelope show E.ZUT --json");
  EXPECT_EQ(jsonArquivo.codigo, 0) << jsonArquivo.erros;
  EXPECT_NE(jsonArquivo.saida.find(json), std::string::npos) << jsonArquivo.saida;
}
