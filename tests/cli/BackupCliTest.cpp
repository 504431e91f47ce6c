// tuvo-cli backup and restore, run as programs: the archive's path and counts;
// an existing file kept without --yes; a restore only with --yes, its counts
// and message, its refusals with their detail and nothing changed; a process
// killed in the middle of a restore leaves the old data.
#include <gtest/gtest.h>

#include <fstream>

#include "amostras/PastaExemplo.h"
#include "app/PastaPrograma.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;

namespace {

teste::TSaidaComando Cli(const fs::path& pasta, const std::string& argumentos) {
  return teste::RodarCliNaPasta(pasta, argumentos);
}

int Vinculos(const fs::path& pasta) {
  return teste::ContarNoBanco(TPastaPrograma::ArquivoBanco(pasta), "ZQMTBG04_VINCULO_EMPREGATICIO");
}

class BackupCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = teste::PastaTeste(teste::NomeTesteAtual());
    pasta = base / "programa";
    ASSERT_EQ(Cli(pasta, "init").codigo, 0);
    ASSERT_EQ(Cli(pasta, "import-payroll '" + TPastaExemplo::ArquivoAmostra(pasta).string() + "'").codigo, 0);
    vinculos = Vinculos(pasta);
    ASSERT_GT(vinculos, 0);
  }
  fs::path base, pasta;
  int vinculos = 0;
};

TEST_F(BackupCliTest, BackupThenRestoreGivesTheDataBack) {
  const auto backup = Cli(pasta, "backup");
  ASSERT_EQ(backup.codigo, 0) << backup.saida;
  const std::string caminho = backup.saida.substr(0, backup.saida.find('\n'));
  EXPECT_EQ(fs::path(caminho).parent_path(), pasta / "Backup");
  EXPECT_EQ(fs::path(caminho).filename().string().substr(0, 8), "TUVO_db_");
  EXPECT_NE(backup.saida.find("\nZQMTBG02_EMPRESA\t"), std::string::npos);
  EXPECT_NE(backup.saida.find("\nZQMTBG04_VINCULO_EMPREGATICIO\t" + std::to_string(vinculos) + "\n"),
            std::string::npos);
  EXPECT_NE(backup.saida.find("990252"), std::string::npos);

  // An existing file is replaced only with --yes.
  const std::string antes = teste::LerArquivo(caminho);
  EXPECT_EQ(Cli(pasta, "backup '" + caminho + "'").codigo, 2);
  EXPECT_EQ(teste::LerArquivo(caminho), antes);

  ASSERT_EQ(Cli(pasta, "sql \"DELETE FROM ZQMTBG04_VINCULO_EMPREGATICIO\" --write --yes").codigo, 0);
  EXPECT_EQ(Cli(pasta, "restore '" + caminho + "'").codigo, 2);  // without --yes nothing is read
  EXPECT_EQ(Vinculos(pasta), 0);
  const auto restauracao = Cli(pasta, "restore '" + caminho + "' --yes");
  EXPECT_EQ(restauracao.codigo, 0) << restauracao.saida;
  EXPECT_EQ(restauracao.saida.substr(0, 17), "ZQMTBG02_EMPRESA\t");
  EXPECT_NE(restauracao.saida.find("990255"), std::string::npos);
  EXPECT_EQ(Vinculos(pasta), vinculos);

  // A refused archive: exit 2, every table as it was.
  const fs::path ruim = base / "ruim.zip";
  { std::ofstream(ruim) << "nada"; }
  const auto recusa = teste::RodarCliNaPasta(pasta, "restore '" + ruim.string() + "' --yes", true);
  EXPECT_EQ(recusa.codigo, 2);
  EXPECT_NE(recusa.saida.find("990104"), std::string::npos) << recusa.saida;
  EXPECT_NE(recusa.saida.find("Detalhe: "), std::string::npos) << recusa.saida;
  EXPECT_EQ(Vinculos(pasta), vinculos);
}

// An archive beyond 1 GiB (sparse: no data) is refused by its size before a
// byte of it is read: 990104 with the reason, status 2, nothing changed.
TEST_F(BackupCliTest, AnArchiveBeyond1GiBIsRefusedByItsSize) {
  const fs::path grande = base / "grande.zip";
  std::ofstream(grande, std::ios::binary).close();
  fs::resize_file(grande, (uint64_t{1} << 30) + 1);
  const auto recusa = teste::RodarCliNaPasta(pasta, "restore '" + grande.string() + "' --yes", true);
  EXPECT_EQ(recusa.codigo, 2);
  EXPECT_NE(recusa.saida.find("990104"), std::string::npos) << recusa.saida;
  EXPECT_NE(recusa.saida.find("Detalhe: " + grande.string() + ": arquivo acima do limite de 1 GiB"), std::string::npos)
      << recusa.saida;
  EXPECT_EQ(Vinculos(pasta), vinculos);
}

// Killed while inserting the restored rows, the engine never saw the commit:
// the old data stays and the database goes on working.
// A backup holds everyone's data: made 0600 whatever the umask or the mode of
// the file it replaces. A link at the chosen name is refused, with or without
// --yes, and neither it nor its target changes.
TEST_F(BackupCliTest, TheArchiveIsForThisUserAloneAndALinkIsRefused) {
  const fs::path arquivo = base / "copia.zip";
  for (const mode_t umask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
    SCOPED_TRACE(umask);
    std::ofstream(arquivo) << "antigo";
    fs::permissions(arquivo, fs::perms::all, fs::perm_options::replace);
    const teste::TUmask u(umask);
    const auto r = Cli(pasta, "backup '" + arquivo.string() + "' --yes");
    ASSERT_EQ(r.codigo, 0) << r.saida;
    EXPECT_EQ(teste::ModoArquivo(arquivo), 0600u);
  }
  const fs::path link = base / "link.zip", alvo = base / "alvo.zip";
  std::ofstream(alvo) << "intocado";
  fs::create_symlink(alvo, link);
  for (const char* opcao : {"", " --yes"}) {
    SCOPED_TRACE(opcao);
    EXPECT_EQ(Cli(pasta, "backup '" + link.string() + "'" + opcao).codigo, 2);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(teste::LerArquivo(alvo), "intocado");
  }
  EXPECT_TRUE(teste::Temporarios(base).empty());
}

TEST_F(BackupCliTest, AProcessKilledDuringARestoreLeavesTheOldData) {
  const fs::path arquivo = base / "copia.zip";
  ASSERT_EQ(Cli(pasta, "backup '" + arquivo.string() + "'").codigo, 0);
  ASSERT_EQ(
      Cli(pasta, "sql \"DELETE FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS > 0 ROWS 1\" --write --yes").codigo, 0);
  const int antes = Vinculos(pasta);
  const auto morto = teste::RodarComando(std::string("env TUVO_TESTE_MATAR_EM=restauracao-inserindo ") + TUVO_CLI_PATH +
                                         " --dir '" + pasta.string() + "' restore '" + arquivo.string() + "' --yes");
  EXPECT_NE(morto.codigo, 0);
  EXPECT_EQ(Vinculos(pasta), antes);
  EXPECT_EQ(Cli(pasta, "restore '" + arquivo.string() + "' --yes").codigo, 0);
  EXPECT_EQ(Vinculos(pasta), vinculos);
}

}  // namespace

namespace {

// Ctrl+C during a backup: exit 130, no archive at a new name, an existing one
// (replaced with --yes) untouched; during a restore: exit 130, every table as
// it was.
TEST_F(BackupCliTest, AnInterruptedBackupOrRestoreExits130AndChangesNothing) {
  const fs::path novo = base / "novo.zip", existente = base / "existente.zip";
  auto backup =
      teste::RodarCliSeparado(pasta, "backup '" + novo.string() + "'", "TUVO_TESTE_INTERROMPER_EM=backup-despejando");
  EXPECT_EQ(backup.status, 130) << backup.erros;
  EXPECT_FALSE(fs::exists(novo));
  ASSERT_EQ(Cli(pasta, "backup '" + existente.string() + "'").codigo, 0);
  const std::string antes = teste::LerArquivo(existente);
  backup = teste::RodarCliSeparado(pasta, "backup '" + existente.string() + "' --yes",
                                   "TUVO_TESTE_INTERROMPER_EM=backup-despejando");
  EXPECT_EQ(backup.status, 130) << backup.erros;
  EXPECT_EQ(teste::LerArquivo(existente), antes);

  ASSERT_EQ(
      Cli(pasta, "sql \"DELETE FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS > 0 ROWS 1\" --write --yes").codigo, 0);
  const int vinculosAntes = Vinculos(pasta);
  const auto restauracao = teste::RodarCliSeparado(pasta, "restore '" + existente.string() + "' --yes",
                                                   "TUVO_TESTE_INTERROMPER_EM=restauracao-inserindo");
  EXPECT_EQ(restauracao.status, 130) << restauracao.erros;
  EXPECT_EQ(Vinculos(pasta), vinculosAntes);
}

}  // namespace
