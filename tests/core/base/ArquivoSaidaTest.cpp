// The one writer of every output file: an exclusive temporary beside the
// destination, renamed over it; links never followed or replaced; the mode of
// the rule whatever was there before; temporaries recorded while they live and
// removed at the next start only when a dead process left them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "base/ArquivoSaida.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"
#include "support/ProcessosTeste.h"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

// The names in a folder, sorted.
std::vector<std::string> Nomes(const fs::path& pasta) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(pasta)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

void Criar(const fs::path& p, const std::string& conteudo) { std::ofstream(p, std::ios::binary) << conteudo; }

class ArquivoSaidaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta = teste::PastaTeste(teste::NomeTesteAtual());
    destino = pasta / "GuiaTUVO.ZUT";
  }
  void TearDown() override { TArquivoSaida::DefinirRegistro({}); }
  fs::path pasta, destino;
};

}  // namespace

TEST_F(ArquivoSaidaTest, WritesTheWholeContentAndLeavesOnlyTheDestination) {
  const struct {
    const char* caso;
    bool existia, substituir, gravado;
  } casos[] = {{"new file", false, false, true},
               {"new file, replacing allowed", false, true, true},
               {"existing file replaced", true, true, true},
               {"existing file kept without replacing", true, false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    if (c.existia) Criar(destino, "antigo");
    if (c.gravado) {
      TArquivoSaida::Gravar(destino, std::string("novo\r\n\0fim", 11), c.substituir);
      EXPECT_EQ(teste::LerArquivo(destino), std::string("novo\r\n\0fim", 11));
    } else {
      EXPECT_THROW(TArquivoSaida::Gravar(destino, "novo", c.substituir), EArquivoSaida);
      EXPECT_EQ(teste::LerArquivo(destino), "antigo");
    }
    EXPECT_EQ(Nomes(pasta), std::vector<std::string>{"GuiaTUVO.ZUT"});
  }
}

// A link at the destination, whether it leads to a file, to nothing or to a
// folder, is refused with or without replacing: its target is not written and
// the link itself stays.
TEST_F(ArquivoSaidaTest, ALinkAtTheDestinationIsNeitherFollowedNorReplaced) {
  const struct {
    const char* caso;
    const char* alvo;
  } casos[] = {{"to a file", "alvo.txt"}, {"to nothing", "ausente.txt"}, {"to a folder", "pasta"}};
  for (const auto& c : casos)
    for (bool substituir : {false, true}) {
      SCOPED_TRACE(std::string(c.caso) + (substituir ? ", replacing" : ""));
      fs::remove_all(pasta);
      fs::create_directories(pasta / "pasta");
      Criar(pasta / "alvo.txt", "intocado");
      fs::create_symlink(pasta / c.alvo, destino);
      EXPECT_EQ(TArquivoSaida::Recusa(destino, substituir).value_or("").find("link simbólico") != std::string::npos,
                true);
      try {
        TArquivoSaida::Gravar(destino, "novo", substituir);
        ADD_FAILURE() << "written through a link";
      } catch (const EArquivoSaida& e) {
        EXPECT_NE(std::string(e.what()).find("link simbólico"), std::string::npos) << e.what();
      }
      EXPECT_TRUE(fs::is_symlink(destino));
      EXPECT_EQ(fs::read_symlink(destino), pasta / c.alvo);
      EXPECT_EQ(teste::LerArquivo(pasta / "alvo.txt"), "intocado");
      EXPECT_FALSE(fs::exists(pasta / "ausente.txt"));
      EXPECT_TRUE(fs::is_empty(pasta / "pasta"));
      EXPECT_EQ(Nomes(pasta), (std::vector<std::string>{"GuiaTUVO.ZUT", "alvo.txt", "pasta"}));
    }
}

TEST_F(ArquivoSaidaTest, AFolderOrAMissingFolderIsRefused) {
  fs::create_directories(destino);
  for (bool substituir : {false, true}) {
    EXPECT_TRUE(TArquivoSaida::Recusa(destino, substituir));
    EXPECT_THROW(TArquivoSaida::Gravar(destino, "x", substituir), EArquivoSaida);
    EXPECT_TRUE(fs::is_directory(destino));
  }
  EXPECT_TRUE(TArquivoSaida::Recusa(pasta / "nao_existe" / "a.txt", true));
  EXPECT_THROW(TArquivoSaida::Gravar(pasta / "nao_existe" / "a.txt", "x", true), EArquivoSaida);
  EXPECT_FALSE(fs::exists(pasta / "nao_existe"));
  EXPECT_FALSE(TArquivoSaida::Recusa(pasta / "novo.txt", false));
}

// Links planted at every name earlier versions used for their temporaries, and
// at names of the temporary's form, lead nowhere the writer goes.
TEST_F(ArquivoSaidaTest, LinksPlantedAtPredictableTemporaryNamesAreNeverFollowed) {
  Criar(pasta / "vitima.txt", "intocado");
  const std::vector<std::string> plantados = {".GuiaTUVO.ZUT.parcial", "GuiaTUVO.ZUT.baixando",
                                              ".GuiaTUVO.ZUT.000000000000.tmp", ".GuiaTUVO.ZUT.XXXXXX.tmp",
                                              "GuiaTUVO.ZUT.novo-" + std::to_string(::getpid())};
  for (const auto& nome : plantados) fs::create_symlink(pasta / "vitima.txt", pasta / nome);
  for (int i = 0; i < 20; ++i) TArquivoSaida::Gravar(destino, "volta " + std::to_string(i), true);
  EXPECT_EQ(teste::LerArquivo(destino), "volta 19");
  EXPECT_EQ(teste::LerArquivo(pasta / "vitima.txt"), "intocado");
  for (const auto& nome : plantados) EXPECT_TRUE(fs::is_symlink(pasta / nome)) << nome;
  EXPECT_EQ(Nomes(pasta).size(), plantados.size() + 2);
}

// The temporary is exclusive and random: beside the destination, hidden, new
// for every writer; two writers of the same destination never share it.
TEST_F(ArquivoSaidaTest, EachWriterHasAFreshTemporaryBesideTheDestination) {
  TArquivoSaida a(destino, true);
  TArquivoSaida b(destino, true);
  EXPECT_NE(a.Temporario(), b.Temporario());
  for (const auto* s : {&a, &b}) {
    EXPECT_EQ(s->Temporario().parent_path(), pasta);
    const std::string nome = s->Temporario().filename().string();
    EXPECT_EQ(nome.rfind(".GuiaTUVO.ZUT.", 0), 0u) << nome;
    EXPECT_EQ(nome.substr(nome.size() - 4), ".tmp");
  }
  a.Escrever("a");
  b.Escrever("b");
  b.Confirmar();
  a.Confirmar();
  EXPECT_EQ(teste::LerArquivo(destino), "a");
  EXPECT_EQ(Nomes(pasta), std::vector<std::string>{"GuiaTUVO.ZUT"});
}

// Whatever fails or is given up, the temporary goes and everything else in the
// folder, the old destination above all, stays as it was.
TEST_F(ArquivoSaidaTest, AFailureRemovesOnlyItsTemporary) {
  const struct {
    const char* caso;
    std::function<void(TArquivoSaida&)> acao;
  } casos[] = {
      {"given up", [](TArquivoSaida& s) { s.Escrever("parte"); }},
      {"discarded",
       [](TArquivoSaida& s) {
         s.Escrever("parte");
         s.Descartar();
       }},
      {"source missing", [&](TArquivoSaida& s) { EXPECT_THROW(s.CopiarDe(pasta / "nao_existe.zip"), EArquivoSaida); }},
      {"concluded, not renamed",
       [](TArquivoSaida& s) {
         s.Escrever("inteiro");
         s.Concluir();
       }},
      {"a link planted at the destination before the rename",
       [&](TArquivoSaida& s) {
         s.Escrever("novo");
         fs::rename(destino, pasta / "guardado");
         fs::create_symlink(pasta / "outro.txt", destino);
         EXPECT_THROW(s.Confirmar(), EArquivoSaida);
         fs::remove(destino);
         fs::rename(pasta / "guardado", destino);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    Criar(destino, "antigo");
    Criar(pasta / "outro.txt", "outro");
    {
      TArquivoSaida s(destino, true);
      EXPECT_TRUE(fs::exists(s.Temporario()));
      c.acao(s);
    }
    EXPECT_EQ(teste::LerArquivo(destino), "antigo");
    EXPECT_EQ(teste::LerArquivo(pasta / "outro.txt"), "outro");
    EXPECT_EQ(Nomes(pasta), (std::vector<std::string>{"GuiaTUVO.ZUT", "outro.txt"}));
  }
}

TEST_F(ArquivoSaidaTest, AFileThatAppearedMeanwhileIsNotReplacedUnlessAsked) {
  TArquivoSaida s(destino, false);
  s.Escrever("novo");
  Criar(destino, "de outro");
  EXPECT_THROW(s.Confirmar(), EArquivoSaida);
  EXPECT_EQ(teste::LerArquivo(destino), "de outro");
  EXPECT_EQ(Nomes(pasta), std::vector<std::string>{"GuiaTUVO.ZUT"});
}

TEST_F(ArquivoSaidaTest, CopiesAFileBlockByBlock) {
  std::string grande(3 * 1024 * 1024 + 17, '\0');
  for (size_t i = 0; i < grande.size(); ++i) grande[i] = static_cast<char>(i * 7);
  Criar(pasta / "origem.zip", grande);
  TArquivoSaida s(destino, false);
  s.CopiarDe(pasta / "origem.zip");
  s.Confirmar();
  EXPECT_EQ(teste::LerArquivo(destino), grande);
}

// Public outputs follow the umask, private ones are 0600; a replaced file gets
// the same mode a new one would, never the old file's nor a wider one.
TEST_F(ArquivoSaidaTest, ModesFollowTheRuleWhetherNewOrReplaced) {
  const struct {
    mode_t umask;
    PermissaoSaida permissao;
    unsigned esperado;
  } casos[] = {{022, PermissaoSaida::Publica, 0644}, {077, PermissaoSaida::Publica, 0600},
               {002, PermissaoSaida::Publica, 0664}, {022, PermissaoSaida::Privada, 0600},
               {077, PermissaoSaida::Privada, 0600}, {000, PermissaoSaida::Privada, 0600}};
  for (const auto& c : casos)
    for (const int anterior : {-1, 0600, 0666, 0755}) {
      SCOPED_TRACE("umask " + std::to_string(c.umask) + ", " +
                   (c.permissao == PermissaoSaida::Publica ? "public" : "private") + ", before " +
                   std::to_string(anterior));
      fs::remove(destino);
      if (anterior >= 0) {
        Criar(destino, "antigo");
        ::chmod(destino.c_str(), static_cast<mode_t>(anterior));
      }
      {
        const teste::TUmask umask(c.umask);
        TArquivoSaida::Gravar(destino, "novo", true, c.permissao);
      }
      EXPECT_EQ(teste::ModoArquivo(destino), c.esperado);
    }
}

TEST_F(ArquivoSaidaTest, AppendingToALogNeverFollowsALink) {
  TArquivoSaida::Acrescentar(pasta / "LogErro.log", "um\n");
  TArquivoSaida::Acrescentar(pasta / "LogErro.log", "dois\n");
  EXPECT_EQ(teste::LerArquivo(pasta / "LogErro.log"), "um\ndois\n");
  {
    const teste::TUmask umask(022);
    TArquivoSaida::Acrescentar(pasta / "MELQBD.log", "sql\n", PermissaoSaida::Privada);
  }
  EXPECT_EQ(teste::ModoArquivo(pasta / "MELQBD.log"), 0600u);
  Criar(pasta / "alvo.txt", "intocado");
  fs::create_symlink(pasta / "alvo.txt", pasta / "link.log");
  EXPECT_THROW(TArquivoSaida::Acrescentar(pasta / "link.log", "x"), EArquivoSaida);
  EXPECT_EQ(teste::LerArquivo(pasta / "alvo.txt"), "intocado");
}

// ------------------------------------------------------ register of temporaries

TEST_F(ArquivoSaidaTest, ATemporaryIsRecordedExactlyWhileItExists) {
  const fs::path registro = pasta / TArquivoSaida::PastaRegistro;
  TArquivoSaida::DefinirRegistro(registro);
  ASSERT_TRUE(fs::is_directory(registro));
  EXPECT_EQ(teste::ModoArquivo(registro), 0700u);
  for (const bool confirmar : {true, false}) {
    SCOPED_TRACE(confirmar ? "renamed" : "discarded");
    {
      TArquivoSaida s(destino, true);
      const auto registros = Nomes(registro);
      ASSERT_EQ(registros.size(), 1u);
      EXPECT_EQ(registros[0].rfind(std::to_string(::getpid()) + "-", 0), 0u);
      EXPECT_EQ(teste::LerArquivo(registro / registros[0]), s.Temporario().string() + "\n");
      if (confirmar) s.Confirmar();
    }
    EXPECT_TRUE(fs::is_empty(registro));
  }
  // A register that is a link records nothing, and nothing is written through it.
  fs::remove_all(registro);
  fs::create_directories(pasta / "outra");
  fs::create_directory_symlink(pasta / "outra", registro);
  TArquivoSaida::DefinirRegistro(registro);
  EXPECT_EQ(TArquivoSaida::Registro(), fs::path());
  {
    TArquivoSaida s(destino, true);
    EXPECT_TRUE(fs::is_empty(pasta / "outra"));
  }
}

// Start-up removes the temporaries recorded by processes that no longer run,
// and nothing else: not a running process's, not a link, not a file whose name
// is not the record's temporary.
TEST_F(ArquivoSaidaTest, StartUpRemovesOnlyTheRecordedTemporariesOfDeadProcesses) {
  const fs::path registro = pasta / TArquivoSaida::PastaRegistro;
  fs::create_directories(registro);
  fs::permissions(registro, fs::perms::owner_all, fs::perm_options::replace);
  const std::string morto = std::to_string(teste::ProcessoEncerrado());
  const std::string vivo = std::to_string(::getppid());
  Criar(pasta / "vitima.txt", "intocado");
  auto registrar = [&](const std::string& pid, const std::string& aleatorio, const fs::path& temporario) {
    Criar(registro / (pid + "-" + aleatorio), temporario.string() + "\n");
  };
  // Left by a dead process: goes.
  Criar(pasta / ".GuiaTUVO.ZUT.aaaaaaaaaaaa.tmp", "parcial");
  registrar(morto, "aaaaaaaaaaaa", pasta / ".GuiaTUVO.ZUT.aaaaaaaaaaaa.tmp");
  // Of a running process: stays, with its record.
  Criar(pasta / ".GuiaTUVO.ZUT.bbbbbbbbbbbb.tmp", "em uso");
  registrar(vivo, "bbbbbbbbbbbb", pasta / ".GuiaTUVO.ZUT.bbbbbbbbbbbb.tmp");
  // A link at the recorded name: neither it nor its target goes.
  fs::create_symlink(pasta / "vitima.txt", pasta / ".GuiaTUVO.ZUT.cccccccccccc.tmp");
  registrar(morto, "cccccccccccc", pasta / ".GuiaTUVO.ZUT.cccccccccccc.tmp");
  // A record naming a file that is not its temporary: the file stays.
  registrar(morto, "dddddddddddd", pasta / "vitima.txt");
  registrar(morto, "eeeeeeeeeeee", pasta / ".GuiaTUVO.ZUT.ffffffffffff.tmp");
  Criar(pasta / ".GuiaTUVO.ZUT.ffffffffffff.tmp", "de outro registro");
  // A temporary nobody recorded: not this cleaning's business.
  Criar(pasta / ".GuiaTUVO.ZUT.gggggggggggg.tmp", "sem registro");

  EXPECT_EQ(TArquivoSaida::RemoverAbandonados(registro), 1);
  EXPECT_FALSE(fs::exists(pasta / ".GuiaTUVO.ZUT.aaaaaaaaaaaa.tmp"));
  EXPECT_TRUE(fs::exists(pasta / ".GuiaTUVO.ZUT.bbbbbbbbbbbb.tmp"));
  EXPECT_TRUE(fs::is_symlink(pasta / ".GuiaTUVO.ZUT.cccccccccccc.tmp"));
  EXPECT_EQ(teste::LerArquivo(pasta / "vitima.txt"), "intocado");
  EXPECT_TRUE(fs::exists(pasta / ".GuiaTUVO.ZUT.ffffffffffff.tmp"));
  EXPECT_TRUE(fs::exists(pasta / ".GuiaTUVO.ZUT.gggggggggggg.tmp"));
  EXPECT_EQ(Nomes(registro), std::vector<std::string>{vivo + "-bbbbbbbbbbbb"});
}
