// Packing files into a sealed envelope: the seal fields and their indexes, the
// codes of each failure, and the source files deleted whatever happens.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "envelope/Envelope.h"
#include "envelope/LeitorEnvelope.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"

namespace fs = std::filesystem;
using tuvo::ErroEnvelope;
using tuvo::GerarEnvelope;
using tuvo::TBussinessInfo;
using tuvo::TCampoSelo;
using tuvo::TLeitorEnvelope;

namespace {

using tuvo::teste::Gravar;

// Three business fields in order. The successful packing expects them back as seal fields with
// indexes 1, 2 and 3, under the "VNTStamp.bussinessinfo.field." prefix.
const std::vector<TBussinessInfo> kInformacoes = {
    {"tparquivo", "7"}, {"inscresponsavel", "11222333000181"}, {"nomeresponsavel", "Empresa Ação Ltda"}};

}  // namespace

TEST(GerarEnvelope, WritesTheFilesAndTheSealAndDeletesTheSources) {
  const fs::path pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  Gravar(pasta / "Anexo.txt", "anexo");
  Gravar(pasta / "SolicitacaoIS.ZU", "0registro\r\n9fim\r\n");
  EXPECT_FALSE(GerarEnvelope(pasta / "nao", "X.ZUT", {}, {"X.ZU"}));  // a code the success must clear
  // ASSERT here makes sure a code is really set, so the empty code after the next call shows that
  // the success cleared it.
  ASSERT_EQ(ErroEnvelope(), "0489");

  ASSERT_TRUE(GerarEnvelope(pasta, "Solicitacao.ZUT", kInformacoes, {"Anexo.txt", "SolicitacaoIS.ZU"}));
  EXPECT_EQ(ErroEnvelope(), "");
  // On success both sources are deleted from the working folder.
  EXPECT_FALSE(fs::exists(pasta / "Anexo.txt"));
  EXPECT_FALSE(fs::exists(pasta / "SolicitacaoIS.ZU"));

  const auto env = TLeitorEnvelope::LerArquivo(pasta / "Solicitacao.ZUT");
  // Index 0 holds the fixed "requiredlevel" field with value "2" and a content file name of
  // "SolicitacaoIS.ZU", not "Anexo.txt". The business fields follow in the order given.
  EXPECT_EQ(env.Campos(), (std::vector<TCampoSelo>{
                              {"VNTStamp.envelope.requiredlevel", 0, "2"},
                              {"VNTStamp.content.file.name", 0, "SolicitacaoIS.ZU"},
                              {"VNTStamp.bussinessinfo.field.tparquivo", 1, "7"},
                              {"VNTStamp.bussinessinfo.field.inscresponsavel", 2, "11222333000181"},
                              {"VNTStamp.bussinessinfo.field.nomeresponsavel", 3, "Empresa Ação Ltda"},
                          }));
  // Files are listed in the order they were passed, and the packed bytes keep the CR/LF of the
  // source exactly.
  ASSERT_EQ(env.Arquivos().size(), 2u);
  EXPECT_EQ(env.Arquivos()[0].nome, "Anexo.txt");
  EXPECT_EQ(env.Arquivos()[1].nome, "SolicitacaoIS.ZU");
  EXPECT_TRUE(env.Integro());
  ASSERT_NE(env.Conteudo("SolicitacaoIS.ZU"), nullptr);
  EXPECT_EQ(*env.Conteudo("SolicitacaoIS.ZU"), "0registro\r\n9fim\r\n");
}

namespace {

// One failing packing. envelope defaults to "E.ZUT" relative to the working folder, and codigo is
// what ErroEnvelope must answer afterwards.
struct CasoFalhaEnvelope {
  const char* nome;
  std::vector<std::string> arquivos;   // listed; those not in `presentes` are missing
  std::vector<std::string> presentes;  // written into the folder before packing
  std::vector<TBussinessInfo> informacoes;
  std::string envelope = "E.ZUT";
  std::function<void(const fs::path&)> preparar;  // anything else the case needs
  std::string codigo;
};

void PrintTo(const CasoFalhaEnvelope& c, std::ostream* os) { *os << c.nome; }

class GerarEnvelopeFails : public ::testing::TestWithParam<CasoFalhaEnvelope> {};

}  // namespace

TEST_P(GerarEnvelopeFails, WithItsCodeAndNoSourceLeft) {
  const auto& c = GetParam();
  const fs::path base = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  // The working folder is a sub-folder of the test's own folder, so "working_folder_missing" can
  // remove it whole and "../" names point at a folder that still exists.
  const fs::path pasta = base / "trabalho";
  fs::create_directory(pasta);
  for (const auto& n : c.presentes) Gravar(pasta / n, "conteudo de " + n);
  if (c.preparar) c.preparar(pasta);
  EXPECT_FALSE(GerarEnvelope(pasta, c.envelope, c.informacoes, c.arquivos));
  EXPECT_EQ(ErroEnvelope(), c.codigo);
  // Sources are deleted even when the packing fails, including files listed after a missing one.
  for (const auto& n : c.presentes) EXPECT_FALSE(fs::exists(pasta / n)) << n << " was not deleted";
  // A regular file is checked, not just existence, because one row puts a directory at the
  // envelope path on purpose.
  EXPECT_FALSE(fs::is_regular_file(pasta / c.envelope));
}

// The codes group by cause. "0489" is for file-list problems (a missing, absent, out-of-folder or
// non-UTF-8 name, or a missing folder); "0490" is for a bad business field, whether it comes first
// or last; "0491" is for an unwritable envelope path, including one named like its own source.
INSTANTIATE_TEST_SUITE_P(
    Cases, GerarEnvelopeFails,
    ::testing::Values(
        CasoFalhaEnvelope{
            "only_the_first_of_two_files_missing", {"A.ZU", "B.ZU"}, {"B.ZU"}, kInformacoes, "E.ZUT", {}, "0489"},
        CasoFalhaEnvelope{"no_file", {}, {}, kInformacoes, "E.ZUT", {}, "0489"},
        CasoFalhaEnvelope{"name_with_a_folder", {"../fora.txt", "B.ZU"}, {"B.ZU"}, kInformacoes, "E.ZUT", {}, "0489"},
        CasoFalhaEnvelope{"working_folder_missing",
                          {"A.ZU"},
                          {},
                          kInformacoes,
                          "E.ZUT",
                          [](const fs::path& p) { fs::remove_all(p); },
                          "0489"},
        CasoFalhaEnvelope{"last_business_field_not_utf8",
                          {"A.ZU"},
                          {"A.ZU"},
                          {{"tparquivo", "3"}, {"nomeresponsavel", "Empresa A\xe7\xe3o"}},
                          "E.ZUT",
                          {},
                          "0490"},
        CasoFalhaEnvelope{"first_business_field_fails_later_succeed",
                          {"A.ZU"},
                          {"A.ZU"},
                          {{"tpar\x01quivo", "3"}, {"nomeresponsavel", "Empresa"}, {"nra", "1"}},
                          "E.ZUT",
                          {},
                          "0490"},
        CasoFalhaEnvelope{
            "file_name_not_utf8", {"A.ZU", "B\xe9.ZU"}, {"A.ZU", "B\xe9.ZU"}, kInformacoes, "E.ZUT", {}, "0489"},
        CasoFalhaEnvelope{"envelope_path_is_a_folder",
                          {"A.ZU"},
                          {"A.ZU"},
                          kInformacoes,
                          "E.ZUT",
                          [](const fs::path& p) { fs::create_directory(p / "E.ZUT"); },
                          "0491"},
        CasoFalhaEnvelope{"envelope_in_a_missing_folder", {"A.ZU"}, {"A.ZU"}, kInformacoes, "nao/E.ZUT", {}, "0491"},
        CasoFalhaEnvelope{"envelope_named_as_a_source", {"A.ZU"}, {"A.ZU"}, kInformacoes, "A.ZU", {}, "0491"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A name that leaves the working folder is refused, and the file it names
// outside the folder is not deleted.
TEST(GerarEnvelope, NameOutsideTheFolderIsNeitherPackedNorDeleted) {
  const fs::path base = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  fs::create_directory(base / "trabalho");
  // The target sits beside the working folder, in the folder that "../fora.txt" reaches from
  // "trabalho".
  Gravar(base / "fora.txt", "fica");
  EXPECT_FALSE(GerarEnvelope(base / "trabalho", "E.ZUT", kInformacoes, {"../fora.txt"}));
  EXPECT_EQ(ErroEnvelope(), "0489");
  // The refused name is also left out of the deletion, so the file outside the folder survives.
  EXPECT_TRUE(fs::exists(base / "fora.txt"));
}
