// The envelope library and its wrapper: every failing call answers non-zero (one
// table, each row with the reason it must give), the wrapper turns results into
// its codes, and an envelope is written whole or not at all: the path is
// replaced, never appended to, and a failed write leaves what it held before.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <random>

#include "envelope/ArquivosVNT.h"
#include "envelope/BibliotecaVNT.h"
#include "envelope/EnvelopadorVNT.h"
#include "envelope/LeitorEnvelope.h"
#include "envelope/SeloVNT.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using tuvo::TArquivosVNT;
using tuvo::TBibliotecaVNT;
using tuvo::TEnvelopadorVNT;
using tuvo::TLeitorEnvelope;
using R = TBibliotecaVNT::Resultado;

namespace {

using tuvo::teste::Gravar;

// Lists the bare names in one folder, not its sub-folders, sorted so the comparison does not
// depend on the order the directory iterator yields them. It is used to prove that a failed write
// left no extra file beside the envelope.
std::vector<std::string> Conteudo(const fs::path& pasta) {
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

// A started library with one envelope and a folder holding "a.txt".
struct TCenario {
  fs::path pasta;
  TBibliotecaVNT biblioteca;
  // Stays 0 until the constructor gets a handle. 0 is what CriaEnvelopadorHandle answers before
  // IniciaEnvelopador succeeds (see NoHandleBeforeStart), so a non-zero value shows that the start
  // worked.
  int handle = 0;

  // Writes "a.txt" before starting the library in mode 1 on that folder, then takes one handle.
  // The limits go to the library unchanged and are default-constructed when omitted. EXPECT is
  // used, so a failed start is reported and construction still finishes.
  explicit TCenario(const std::string& nome, tuvo::envelope::TLimites limites = {})
      : pasta(tuvo::teste::PastaTeste(nome)), biblioteca(limites) {
    Gravar(pasta / "a.txt", "conteudo de a");
    EXPECT_EQ(biblioteca.IniciaEnvelopador(1, pasta.string()), 0);
    handle = biblioteca.CriaEnvelopadorHandle();
    EXPECT_NE(handle, 0);
  }
  // Operation 3 with " " as the last argument is what every successful insert in these tests
  // passes, so a row that changes only one of these arguments (operation 2 in "unknown_operation")
  // tests that argument alone.
  int Inserir(const fs::path& arquivo) { return biblioteca.InsereArquivo(handle, arquivo.string(), 3, " "); }
};

// One row of the failure table. nome names the generated test and is all PrintTo shows. chamada
// gets the built scenario and returns the library's raw int, which is compared with esperado cast
// to int.
struct CasoFalha {
  const char* nome;
  std::function<int(TCenario&)> chamada;
  R esperado;
};

// Without this, gtest would print the row's bytes, std::function included; the row's name is
// shorter and readable.
void PrintTo(const CasoFalha& c, std::ostream* os) { *os << c.nome; }

class NonZeroResults : public ::testing::TestWithParam<CasoFalha> {};

}  // namespace

// Each row gets a fresh scenario with a per-file limit of 1024 bytes, so the 1025-byte file of
// "file_over_the_size_limit" is exactly one byte over. Rows share no handle or folder state.
TEST_P(NonZeroResults, FailingCallAnswersItsReason) {
  const auto& c = GetParam();
  tuvo::envelope::TLimites limites;
  limites.arquivo = 1024;
  TCenario cenario(tuvo::teste::NomeTesteAtual(), limites);
  EXPECT_EQ(c.chamada(cenario), static_cast<int>(c.esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Library, NonZeroResults,
    ::testing::Values(
        CasoFalha{"unknown_mode", [](TCenario& c) { return c.biblioteca.IniciaEnvelopador(2, c.pasta.string()); },
                  R::ModoDesconhecido},
        CasoFalha{"missing_working_folder",
                  [](TCenario& c) { return c.biblioteca.IniciaEnvelopador(1, (c.pasta / "nao").string()); },
                  R::PastaInvalida},
        CasoFalha{"unknown_handle",
                  [](TCenario& c) { return c.biblioteca.InsereArquivo(c.handle + 7, "a.txt", 3, " "); },
                  R::HandleInvalido},
        CasoFalha{"unknown_operation",
                  [](TCenario& c) { return c.biblioteca.InsereArquivo(c.handle, "a.txt", 2, " "); },
                  R::OperacaoDesconhecida},
        CasoFalha{"missing_file", [](TCenario& c) { return c.Inserir(c.pasta / "b.txt"); }, R::ArquivoIlegivel},
        CasoFalha{"folder_as_file",
                  [](TCenario& c) {
                    // A directory exists at the path, so the read check must refuse it with the
                    // same reason as a missing file.
                    fs::create_directory(c.pasta / "d");
                    return c.Inserir(c.pasta / "d");
                  },
                  R::ArquivoIlegivel},
        CasoFalha{"file_over_the_size_limit",
                  [](TCenario& c) {
                    // 1025 bytes against the 1024-byte limit set by the test.
                    Gravar(c.pasta / "grande.txt", std::string(1025, 'x'));
                    return c.Inserir(c.pasta / "grande.txt");
                  },
                  R::ArquivoGrande},
        CasoFalha{"name_not_bare",
                  [](TCenario& c) {
                    // A backslash is an ordinary character in a POSIX file name, so this file
                    // really exists. Only the check on the name can refuse it.
                    Gravar(c.pasta / "a\\b.txt", "x");
                    return c.Inserir(c.pasta / "a\\b.txt");
                  },
                  R::NomeInvalido},
        CasoFalha{"duplicate_name",
                  [](TCenario& c) {
                    // The same bare name taken from another folder: the first insert's result is
                    // not checked, and the second must be refused because only the bare name goes
                    // into the envelope.
                    fs::create_directory(c.pasta / "outra");
                    Gravar(c.pasta / "outra" / "a.txt", "outro a");
                    c.Inserir(c.pasta / "a.txt");
                    return c.Inserir(c.pasta / "outra" / "a.txt");
                  },
                  R::NomeRepetido},
        CasoFalha{"duplicate_name_in_other_case",
                  [](TCenario& c) {
                    // "A.TXT" after "a.txt" counts as a repeat, so names are compared without
                    // regard to case.
                    Gravar(c.pasta / "A.TXT", "outro a");
                    c.Inserir(c.pasta / "a.txt");
                    return c.Inserir(c.pasta / "A.TXT");
                  },
                  R::NomeRepetido},
        CasoFalha{"file_named_as_the_seal",
                  [](TCenario& c) {
                    // The seal's own entry name is treated as already taken, and the answer is
                    // NomeRepetido, not NomeInvalido.
                    Gravar(c.pasta / "SELO.xml", "<selo/>");
                    return c.Inserir(c.pasta / "SELO.xml");
                  },
                  R::NomeRepetido},
        CasoFalha{"empty_field_name", [](TCenario& c) { return c.biblioteca.EscreveSeloDeEnvio(c.handle, "", 0, "v"); },
                  R::CampoSemNome},
        CasoFalha{"value_not_utf8",
                  [](TCenario& c) { return c.biblioteca.EscreveSeloDeEnvio(c.handle, "campo", 0, "caf\xe9"); },
                  R::TextoInvalido},
        CasoFalha{"field_name_not_utf8",
                  [](TCenario& c) { return c.biblioteca.EscreveSeloDeEnvio(c.handle, "caf\xe9", 0, "v"); },
                  R::TextoInvalido},
        CasoFalha{"value_with_control_character",
                  [](TCenario& c) { return c.biblioteca.EscreveSeloDeEnvio(c.handle, "campo", 0, "a\x01z"); },
                  R::TextoInvalido},
        CasoFalha{"field_on_unknown_handle",
                  [](TCenario& c) { return c.biblioteca.EscreveSeloDeEnvio(0, "campo", 0, "v"); }, R::HandleInvalido},
        CasoFalha{"unknown_write_arguments",
                  [](TCenario& c) {
                    // Every successful write passes 0, 1, 1; changing only the first of these to 1
                    // must be refused before anything is written.
                    return c.biblioteca.AtualizaMudancasEmEnvelope(c.handle, (c.pasta / "E.ZUT").string(), 1, 1, 1);
                  },
                  R::ArgumentosDesconhecidos},
        CasoFalha{"path_is_a_folder",
                  [](TCenario& c) {
                    // A file is inserted first, so the write has something to write and the
                    // failure can come only from the path, here a directory.
                    c.Inserir(c.pasta / "a.txt");
                    fs::create_directory(c.pasta / "E.ZUT");
                    return c.biblioteca.AtualizaMudancasEmEnvelope(c.handle, (c.pasta / "E.ZUT").string(), 0, 1, 1);
                  },
                  R::GravacaoFalhou},
        CasoFalha{"path_in_missing_folder",
                  [](TCenario& c) {
                    // "nao" is never created, so the envelope's parent folder does not exist.
                    c.Inserir(c.pasta / "a.txt");
                    return c.biblioteca.AtualizaMudancasEmEnvelope(c.handle, (c.pasta / "nao" / "E.ZUT").string(), 0, 1,
                                                                   1);
                  },
                  R::GravacaoFalhou}),
    [](const auto& info) { return std::string(info.param.nome); });

// A library that was never started hands out no handle, and 0 is its "no handle" answer.
TEST(Library, NoHandleBeforeStart) {
  TBibliotecaVNT biblioteca;
  EXPECT_EQ(biblioteca.CriaEnvelopadorHandle(), 0);
}

// The wrapper's codes: "1147" while the library is not usable, "1108" and
// "1146" for a refused file, write or field, cleared by the next success.
TEST(EnvelopeWrapper, CodesFollowEachCall) {
  const fs::path pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  Gravar(pasta / "a.txt", "a");

  // A start on a missing folder fails with "1147", and the wrapper stays unusable. Every later
  // call answers "1147" too. Each call sets the code of the object it went through: Arquivos(),
  // Selo() or the wrapper itself.
  TEnvelopadorVNT semPasta;
  EXPECT_FALSE(semPasta.Iniciar(pasta / "nao"));
  EXPECT_EQ(semPasta.CodigoErro, "1147");
  EXPECT_FALSE(semPasta.Arquivos().Inserir(pasta / "a.txt"));
  EXPECT_EQ(semPasta.Arquivos().CodigoErro, "1147");
  EXPECT_FALSE(semPasta.Selo().Escrever("campo", 0, "v"));
  EXPECT_EQ(semPasta.Selo().CodigoErro, "1147");
  EXPECT_FALSE(semPasta.Gravar(pasta / "E.ZUT"));
  EXPECT_EQ(semPasta.CodigoErro, "1147");

  TEnvelopadorVNT env;
  ASSERT_TRUE(env.Iniciar(pasta));
  // A successful start leaves an empty code.
  EXPECT_EQ(env.CodigoErro, "");
  // "b.txt" was never written, so the insert is refused with "1108". The next, successful insert
  // clears it.
  EXPECT_FALSE(env.Arquivos().Inserir(pasta / "b.txt"));
  EXPECT_EQ(env.Arquivos().CodigoErro, "1108");
  EXPECT_TRUE(env.Arquivos().Inserir(pasta / "a.txt"));
  EXPECT_EQ(env.Arquivos().CodigoErro, "");
  // An empty field name gives "1146", and the next successful field clears it.
  EXPECT_FALSE(env.Selo().Escrever("", 0, "v"));
  EXPECT_EQ(env.Selo().CodigoErro, "1146");
  EXPECT_TRUE(env.Selo().Escrever("campo", 0, "v"));
  EXPECT_EQ(env.Selo().CodigoErro, "");
  // A directory at the envelope path makes the write fail with "1108", the same code as a refused
  // file. A write to a fresh path then succeeds, clears the code and leaves a regular file.
  fs::create_directory(pasta / "pasta.ZUT");
  EXPECT_FALSE(env.Gravar(pasta / "pasta.ZUT"));
  EXPECT_EQ(env.CodigoErro, "1108");
  EXPECT_TRUE(env.Gravar(pasta / "E.ZUT"));
  EXPECT_EQ(env.CodigoErro, "");
  EXPECT_TRUE(fs::is_regular_file(pasta / "E.ZUT"));
}

// What goes in comes out: every file byte for byte under its bare name, every
// field in written order with index and value (markup, line breaks, blanks and
// accents kept), each entry deflated and not encrypted.
TEST(Library, WrittenEnvelopeReadsBack) {
  TCenario c(tuvo::teste::NomeTesteAtual());
  std::string binario;
  // Every byte value from 0 to 255, followed by 5000 'z', so the content holds NUL and high bytes
  // and is long enough to deflate.
  for (int i = 0; i < 256; ++i) binario += static_cast<char>(i);
  binario += std::string(5000, 'z');
  // The file sits in a sub-folder, so the stored name must be the bare "GuiaTUVO.ZU", without
  // "sub/".
  fs::create_directory(c.pasta / "sub");
  Gravar(c.pasta / "sub" / "GuiaTUVO.ZU", binario);
  Gravar(c.pasta / "vazio.txt", "");
  // The fields cover markup characters, CR/LF and tab, blanks only, an empty value, a negative
  // index and the name "linhas" twice (indexes 2 and 5). Comparing the whole vector checks order,
  // index and value together.
  const std::vector<tuvo::TCampoSelo> campos = {
      {"VNTStamp.envelope.requiredlevel", 0, "2"},
      {"marcação <&>\"'", 1, "Ação & <cia> \"x\" 'y'"},
      {"linhas", 2, "um\r\ndois\nfim\t"},
      {"brancos", 3, "  "},
      {"vazio", -4, ""},
      {"linhas", 5, "repetido"},
  };
  ASSERT_EQ(c.Inserir(c.pasta / "sub" / "GuiaTUVO.ZU"), 0);
  ASSERT_EQ(c.biblioteca.InsereArquivo(c.handle, "vazio.txt", 3, " "), 0);  // relative: from the working folder
  for (const auto& f : campos) ASSERT_EQ(c.biblioteca.EscreveSeloDeEnvio(c.handle, f.nome, f.indice, f.valor), 0);
  const fs::path caminho = c.pasta / "E.ZUT";
  ASSERT_EQ(c.biblioteca.AtualizaMudancasEmEnvelope(c.handle, caminho.string(), 0, 1, 1), 0);

  // Files come back in insertion order, each with its size and a SHA-256 matching the bytes that
  // went in, and Integro holds when every listed file matches.
  const auto env = TLeitorEnvelope::LerArquivo(caminho);
  EXPECT_EQ(env.Campos(), campos);
  ASSERT_EQ(env.Arquivos().size(), 2u);
  EXPECT_EQ(env.Arquivos()[0].nome, "GuiaTUVO.ZU");
  EXPECT_EQ(env.Arquivos()[0].tamanho, binario.size());
  EXPECT_EQ(env.Arquivos()[0].sha256, tuvo::envelope::Sha256Hex(binario));
  EXPECT_EQ(env.Arquivos()[1].nome, "vazio.txt");
  EXPECT_EQ(env.Arquivos()[1].tamanho, 0u);
  EXPECT_TRUE(env.Integro());
  ASSERT_NE(env.Conteudo("GuiaTUVO.ZU"), nullptr);
  EXPECT_EQ(*env.Conteudo("GuiaTUVO.ZU"), binario);

  // Opened with libzip directly to check the container: 3 entries (two files plus the seal), each
  // deflated and none encrypted. zip_discard closes without writing anything back.
  int erro = 0;
  zip_t* za = zip_open(caminho.c_str(), ZIP_RDONLY, &erro);
  ASSERT_NE(za, nullptr);
  ASSERT_EQ(zip_get_num_entries(za, 0), 3);
  for (zip_uint64_t i = 0; i < 3; ++i) {
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(za, i, 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
    EXPECT_EQ(st.encryption_method, ZIP_EM_NONE) << st.name;
  }
  zip_discard(za);
}

// Writing over a path replaces what it held (another envelope, or anything
// else): nothing of the old content remains.
TEST(Library, WriteReplacesWhatThePathHeld) {
  TCenario c(tuvo::teste::NomeTesteAtual());
  const fs::path caminho = c.pasta / "E.ZUT";
  // The path first holds plain text that is no envelope. The write must replace it, not fail on it
  // or add to it.
  Gravar(caminho, "isto não é um envelope");
  Gravar(c.pasta / "b.txt", "b");
  ASSERT_EQ(c.Inserir(c.pasta / "a.txt"), 0);
  ASSERT_EQ(c.Inserir(c.pasta / "b.txt"), 0);
  ASSERT_EQ(c.biblioteca.AtualizaMudancasEmEnvelope(c.handle, caminho.string(), 0, 1, 1), 0);

  // A second handle from the same started library, holding only "c.txt". Written over the first
  // envelope, it must leave one listed file and no leftover entry for "a.txt" or "b.txt".
  const int outro = c.biblioteca.CriaEnvelopadorHandle();
  Gravar(c.pasta / "c.txt", "c");
  ASSERT_EQ(c.biblioteca.InsereArquivo(outro, (c.pasta / "c.txt").string(), 3, " "), 0);
  ASSERT_EQ(c.biblioteca.AtualizaMudancasEmEnvelope(outro, caminho.string(), 0, 1, 1), 0);

  const auto env = TLeitorEnvelope::LerArquivo(caminho);
  ASSERT_EQ(env.Arquivos().size(), 1u);
  EXPECT_EQ(env.Arquivos()[0].nome, "c.txt");
  EXPECT_TRUE(env.EntradasNaoListadas().empty());
  EXPECT_TRUE(env.Integro());
}

// A write that fails halfway (the file-size limit of the process is reached)
// leaves the old envelope as it was and no partial file beside it.
TEST(Library, FailedWriteKeepsThePreviousEnvelope) {
  TCenario c(tuvo::teste::NomeTesteAtual());
  const fs::path caminho = c.pasta / "E.ZUT";
  ASSERT_EQ(c.Inserir(c.pasta / "a.txt"), 0);
  // The first envelope is written and its exact bytes are kept for the comparison after the failed
  // write.
  ASSERT_EQ(c.biblioteca.AtualizaMudancasEmEnvelope(c.handle, caminho.string(), 0, 1, 1), 0);
  const std::string antes = tuvo::teste::LerArquivo(caminho);

  // A fixed seed gives the same 256 KiB on every run. Random bytes barely shrink under deflate, so
  // the new envelope is sure to pass the 64 KiB file-size limit set below.
  std::mt19937 gerador(7);
  std::string aleatorio(256 * 1024, '\0');
  for (auto& ch : aleatorio) ch = static_cast<char>(gerador());
  Gravar(c.pasta / "grande.bin", aleatorio);
  const int outro = c.biblioteca.CriaEnvelopadorHandle();
  ASSERT_EQ(c.biblioteca.InsereArquivo(outro, (c.pasta / "grande.bin").string(), 3, " "), 0);

  // fork confines the file-size limit and the ignored signal to the child, so the parent's later
  // writes and the other tests are not affected.
  const pid_t filho = fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE returns an error instead of killing the
    // process, so the library sees the failure and can answer with a result.
    std::signal(SIGXFSZ, SIG_IGN);
    // 65536 bytes, both soft and hard, a quarter of the 262144-byte input.
    const rlimit limite{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limite);
    // The child's verdict travels back as its exit status: 0 only if the library answered
    // GravacaoFalhou. _exit skips exit handlers and stdio flushing, so the child does not run the
    // test framework's shutdown a second time.
    _exit(c.biblioteca.AtualizaMudancasEmEnvelope(outro, caminho.string(), 0, 1, 1) ==
                  static_cast<int>(R::GravacaoFalhou)
              ? 0
              : 1);
  }
  int estado = 0;
  ASSERT_EQ(waitpid(filho, &estado, 0), filho);
  // A child killed by a signal fails here rather than passing as a non-zero status.
  ASSERT_TRUE(WIFEXITED(estado));
  EXPECT_EQ(WEXITSTATUS(estado), 0) << "the write did not fail as the limit demands";
  EXPECT_EQ(tuvo::teste::LerArquivo(caminho), antes);
  // Only the three files known before the write remain, so no partial or temporary file was left
  // beside the envelope.
  EXPECT_EQ(Conteudo(c.pasta), (std::vector<std::string>{"E.ZUT", "a.txt", "grande.bin"}));
}
