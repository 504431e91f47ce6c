// Reading envelopes back: a file whose content no longer matches its seal, an
// entry the seal does not list, bytes that are no envelope, sizes beyond the
// limits, and extraction that never writes outside its folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <functional>

#include "envelope/EEnvelope.h"
#include "envelope/LeitorEnvelope.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using tuvo::EEnvelope;
using tuvo::TLeitorEnvelope;
using tuvo::envelope::Sha256Hex;
using tuvo::envelope::TLimites;

namespace {

// A name ending in '/' makes Zip add a directory entry, and its conteudo is ignored.
struct TEntrada {
  std::string nome;
  std::string conteudo;
};

// The bytes of a ZIP archive with these entries (deflated), made with libzip.
std::string Zip(const std::vector<TEntrada>& entradas) {
  // The archive is built in its own "_zip" folder, so it never appears among a test's files.
  // ZIP_TRUNCATE starts from empty even if the file exists. zip_source_buffer is given freeval 0,
  // so libzip reads the caller's strings and frees nothing; they stay alive until zip_close writes
  // the archive.
  const fs::path arquivo = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual() + "_zip") / "e.zip";
  int erro = 0;
  zip_t* za = zip_open(arquivo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  EXPECT_NE(za, nullptr);
  for (const auto& e : entradas) {
    if (!e.nome.empty() && e.nome.back() == '/') {
      EXPECT_GE(zip_dir_add(za, e.nome.c_str(), ZIP_FL_ENC_UTF_8), 0);
      continue;
    }
    zip_source_t* s = zip_source_buffer(za, e.conteudo.data(), e.conteudo.size(), 0);
    EXPECT_GE(zip_file_add(za, e.nome.c_str(), s, ZIP_FL_ENC_UTF_8), 0) << e.nome;
  }
  EXPECT_EQ(zip_close(za), 0);
  return tuvo::teste::LerArquivo(arquivo);
}

// One seal line whose size and SHA-256 are computed from the given content. Passing content other
// than what is stored in the archive makes a seal that no longer matches.
std::string Arquivo(const std::string& nome, const std::string& conteudo) {
  return "<arquivo nome=\"" + nome + "\" tamanho=\"" + std::to_string(conteudo.size()) + "\" sha256=\"" +
         Sha256Hex(conteudo) + "\"/>";
}

// The opening tag can be replaced so that a case can declare another version. The body goes in
// between as given.
std::string Selo(const std::string& corpo, const std::string& abertura = "<selo versao=\"1\">") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + abertura + corpo + "</selo>\n";
}

}  // namespace

TEST(LeitorEnvelope, AlteredFileDoesNotMatchAndIsNotExtracted) {
  // The seal lists "a.txt" with the digest of "original", but the archive stores "alterado".
  // "b.txt" matches.
  const std::string bytes = Zip({{"SELO.xml", Selo("<campo nome=\"n\" indice=\"0\">v</campo>" +
                                                   Arquivo("a.txt", "original") + Arquivo("b.txt", "bem"))},
                                 {"a.txt", "alterado"},
                                 {"b.txt", "bem"}});
  const auto env = TLeitorEnvelope::LerBytes(bytes);
  ASSERT_EQ(env.Arquivos().size(), 2u);
  EXPECT_FALSE(env.Arquivos()[0].confere);
  // The reported digest is the one the seal declares, not the one computed from the stored bytes.
  EXPECT_EQ(env.Arquivos()[0].sha256, Sha256Hex("original"));  // what the seal says
  EXPECT_TRUE(env.Arquivos()[1].confere);
  EXPECT_TRUE(env.EntradasNaoListadas().empty());
  EXPECT_FALSE(env.Integro());
  // A file that does not match gives no content, while the fields stay readable.
  EXPECT_EQ(env.Conteudo("a.txt"), nullptr);
  EXPECT_EQ(env.Valor("n"), "v");

  const fs::path destino = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual()) / "saida";
  // Extraction writes only the files that match and returns the paths it wrote.
  EXPECT_EQ(env.Extrair(destino), std::vector<fs::path>{destino / "b.txt"});
  EXPECT_FALSE(fs::exists(destino / "a.txt"));
  EXPECT_EQ(tuvo::teste::LerArquivo(destino / "b.txt"), "bem");
}

TEST(LeitorEnvelope, EntriesOutsideTheSealAreReported) {
  const auto env = TLeitorEnvelope::LerBytes(Zip({{"SELO.xml", Selo(Arquivo("a.txt", "a") + Arquivo("c.txt", "c"))},
                                                  {"a.txt", "a"},
                                                  {"extra.txt", "x"},
                                                  {"pasta/", ""}}));
  // Entries the seal does not list, the directory entry included, are reported in archive order.
  // "c.txt" is listed but absent, so it does not match.
  EXPECT_EQ(env.EntradasNaoListadas(), (std::vector<std::string>{"extra.txt", "pasta/"}));
  ASSERT_EQ(env.Arquivos().size(), 2u);
  EXPECT_TRUE(env.Arquivos()[0].confere);
  EXPECT_FALSE(env.Arquivos()[1].confere);  // listed, not in the archive
  EXPECT_FALSE(env.Integro());
}

// A link found at a file's name refuses the extraction before anything is
// written: neither the link nor its target changes, and no other file of the
// envelope is written.
TEST(LeitorEnvelope, ExtractionRefusesALinkAtTheNameWithoutWritingAnything) {
  const fs::path pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  std::ofstream(pasta / "alvo.txt") << "intocado";
  fs::create_directory(pasta / "saida");
  // "b.txt" in the output folder is a link to a file outside it.
  fs::create_symlink(pasta / "alvo.txt", pasta / "saida" / "b.txt");
  const auto env = TLeitorEnvelope::LerBytes(
      Zip({{"SELO.xml", Selo(Arquivo("a.txt", "um") + Arquivo("b.txt", "novo"))}, {"a.txt", "um"}, {"b.txt", "novo"}}));
  // "a.txt" comes before "b.txt" in the envelope, yet nothing is written. All names are checked
  // before the first write.
  EXPECT_THROW(env.Extrair(pasta / "saida"), std::runtime_error);
  EXPECT_EQ(tuvo::teste::LerArquivo(pasta / "alvo.txt"), "intocado");
  EXPECT_TRUE(fs::is_symlink(pasta / "saida" / "b.txt"));
  std::vector<fs::path> restos;
  for (const auto& e : fs::directory_iterator(pasta / "saida")) restos.push_back(e.path().filename());
  EXPECT_EQ(restos, std::vector<fs::path>{"b.txt"});
}

// An existing file is replaced whole, with the mode of a new output.
TEST(LeitorEnvelope, ExtractionReplacesAFileOfTheSameName) {
  const fs::path pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  fs::create_directory(pasta / "saida");
  // The old file is longer than the new content and has mode 0600.
  std::ofstream(pasta / "saida" / "a.txt") << "antigo e mais longo";
  fs::permissions(pasta / "saida" / "a.txt", fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  const auto env = TLeitorEnvelope::LerBytes(Zip({{"SELO.xml", Selo(Arquivo("a.txt", "novo"))}, {"a.txt", "novo"}}));
  // Under umask 022 a new output gets 0644 (owner read/write, group and others read), so matching
  // mode, content and folder listing shows a file replaced whole, not the old one kept or written
  // over in place.
  const mode_t anterior = ::umask(022);
  env.Extrair(pasta / "saida");
  ::umask(anterior);
  EXPECT_EQ(tuvo::teste::LerArquivo(pasta / "saida" / "a.txt"), "novo");
  EXPECT_EQ(fs::status(pasta / "saida" / "a.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  std::vector<fs::path> restos;
  // Only "a.txt" remains, so no temporary file is left beside it.
  for (const auto& e : fs::directory_iterator(pasta / "saida")) restos.push_back(e.path().filename());
  EXPECT_EQ(restos, std::vector<fs::path>{"a.txt"});
}

namespace {

// bytes is a function, so Zip runs while the test runs, not while the table is being built.
struct CasoRecusa {
  const char* nome;
  std::function<std::string()> bytes;
  TLimites limites;
  const char* trecho;  // part of the message
};

void PrintTo(const CasoRecusa& c, std::ostream* os) { *os << c.nome; }

class NotAnEnvelope : public ::testing::TestWithParam<CasoRecusa> {};

// Default limits with one member changed by the given lambda, so each row names only the limit it
// tests.
TLimites Limites(std::function<void(TLimites&)> ajuste) {
  TLimites l;
  ajuste(l);
  return l;
}

// A valid archive holding the given seal body and "a.txt" with content "a". The rows put one bad
// file or field line into the seal.
std::string ComSelo(const std::string& corpo) { return Zip({{"SELO.xml", Selo(corpo)}, {"a.txt", "a"}}); }

}  // namespace

// The read must throw EEnvelope, and its message must contain the row's fragment. Returning
// normally reaches FAIL, and any other exception type escapes the catch and fails the test.
TEST_P(NotAnEnvelope, IsRefusedWithAClearError) {
  const auto& c = GetParam();
  const std::string bytes = c.bytes();
  try {
    TLeitorEnvelope::LerBytes(bytes, c.limites);
    FAIL() << "read as an envelope";
  } catch (const EEnvelope& e) {
    EXPECT_NE(std::string(e.what()).find(c.trecho), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotAnEnvelope,
    ::testing::Values(
        CasoRecusa{"empty", [] { return std::string(); }, {}, "não contém o selo"},
        CasoRecusa{"plain_text", [] { return std::string("isto não é um envelope"); }, {}, "não é um arquivo ZIP"},
        CasoRecusa{"truncated_archive",
                   [] {
                     // Cutting the archive in half drops the central directory at its end, so the
                     // bytes no longer read as a ZIP.
                     const std::string z = Zip({{"SELO.xml", Selo(Arquivo("a.txt", "a"))}, {"a.txt", "a"}});
                     return z.substr(0, z.size() / 2);
                   },
                   {},
                   "não é um arquivo ZIP"},
        CasoRecusa{"zip_without_seal",
                   [] {
                     // A valid ZIP without a seal entry.
                     return Zip({{"a.txt", "a"}});
                   },
                   {},
                   "não contém o selo"},
        CasoRecusa{"seal_in_other_case",
                   [] {
                     // The seal entry is looked up with exact case, although "file_listed_twice"
                     // shows that file names are compared without case.
                     return Zip({{"selo.xml", Selo("")}});
                   },
                   {},
                   "não contém o selo"},
        CasoRecusa{"seal_not_xml",
                   [] {
                     // The opening tag is never closed, so the seal does not parse as XML.
                     return Zip({{"SELO.xml", "<selo versao=\"1\">"}});
                   },
                   {},
                   "não é um XML"},
        CasoRecusa{"other_root",
                   [] {
                     // Well-formed XML whose root is not "selo".
                     return Zip({{"SELO.xml", "<envelope/>"}});
                   },
                   {},
                   "\"selo\""},
        CasoRecusa{"unknown_version",
                   [] {
                     // Everything is valid except the declared version.
                     return Zip({{"SELO.xml", Selo("", "<selo versao=\"2\">")}});
                   },
                   {},
                   "versão"},
        CasoRecusa{
            "file_name_going_up", [] { return ComSelo(Arquivo("../a.txt", "a")); }, {}, "nome de arquivo inválido"},
        CasoRecusa{
            "file_name_with_folder", [] { return ComSelo(Arquivo("d/a.txt", "a")); }, {}, "nome de arquivo inválido"},
        CasoRecusa{
            "file_name_absolute", [] { return ComSelo(Arquivo("/tmp/a.txt", "a")); }, {}, "nome de arquivo inválido"},
        CasoRecusa{
            "file_name_with_drive", [] { return ComSelo(Arquivo("C:a.txt", "a")); }, {}, "nome de arquivo inválido"},
        CasoRecusa{"file_listed_twice",
                   [] { return ComSelo(Arquivo("a.txt", "a") + Arquivo("A.TXT", "a")); },
                   {},
                   "duas vezes"},
        CasoRecusa{"seal_listing_itself", [] { return ComSelo(Arquivo("selo.XML", "a")); }, {}, "si mesmo"},
        CasoRecusa{"digest_not_hex",
                   [] { return ComSelo("<arquivo nome=\"a.txt\" tamanho=\"1\" sha256=\"xyz\"/>"); },
                   {},
                   "SHA-256"},
        CasoRecusa{"size_not_a_number",
                   [] { return ComSelo("<arquivo nome=\"a.txt\" tamanho=\"-1\" sha256=\"" + Sha256Hex("a") + "\"/>"); },
                   {},
                   "tamanho"},
        CasoRecusa{"field_index_not_a_number",
                   [] { return ComSelo("<campo nome=\"n\" indice=\"1x\">v</campo>"); },
                   {},
                   "índice"},
        CasoRecusa{"field_without_name", [] { return ComSelo("<campo indice=\"0\">v</campo>"); }, {}, "sem nome"},
        CasoRecusa{"field_value_not_utf8",
                   [] { return ComSelo("<campo nome=\"n\" indice=\"0\">caf\xe9</campo>"); },
                   {},
                   "UTF-8"},
        CasoRecusa{"file_bomb",
                   [] {
                     // 1048576 zero bytes against a 65536-byte limit. They deflate to a small
                     // archive, so the limit must apply to the unpacked or declared size, not to
                     // the stored bytes.
                     const std::string zeros(1 << 20, '\0');
                     return Zip({{"SELO.xml", Selo(Arquivo("a.bin", zeros))}, {"a.bin", zeros}});
                   },
                   Limites([](TLimites& l) { l.arquivo = 64 * 1024; }), "limite"},
        CasoRecusa{"files_over_the_total",
                   [] {
                     // Each file is 40960 bytes and passes alone, but the two together make 81920,
                     // over the 65536 total.
                     const std::string x(40 * 1024, 'x');
                     return Zip({{"SELO.xml", Selo(Arquivo("a", x) + Arquivo("b", x))}, {"a", x}, {"b", x}});
                   },
                   Limites([](TLimites& l) { l.total = 64 * 1024; }), "passam de"},
        CasoRecusa{"seal_over_its_limit",
                   [] { return ComSelo("<campo nome=\"n\" indice=\"0\">" + std::string(4096, 'v') + "</campo>"); },
                   Limites([](TLimites& l) { l.selo = 1024; }), "limite"},
        CasoRecusa{"too_many_entries",
                   [] {
                     // A seal and three files make 4 entries against a limit of 3.
                     return Zip({{"SELO.xml", Selo("")}, {"a", ""}, {"b", ""}, {"c", ""}});
                   },
                   Limites([](TLimites& l) { l.entradas = 3; }), "entradas"},
        CasoRecusa{"envelope_over_its_limit", [] { return ComSelo(Arquivo("a.txt", "a")); },
                   Limites([](TLimites& l) { l.envelope = 100; }), "limite"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A path that does not exist raises EEnvelope, the same type as bytes that are refused.
TEST(LeitorEnvelope, MissingFileIsAnError) {
  EXPECT_THROW(TLeitorEnvelope::LerArquivo(tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual()) / "nao.ZUT"),
               EEnvelope);
}
