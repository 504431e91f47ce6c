/*
 * Gives each test a private database, copied from a template into a folder of its own under the
 * build tree. The template is built at most once across concurrent test processes, serialised by
 * an exclusive file lock. PastaTeste records the folders it makes while a test runs. The listener
 * installed by LimparPastasAoPassar removes those folders when that test passes.
 */
#include "support/BancoTeste.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

#include "persistence/Esquema.h"

namespace fs = std::filesystem;

namespace tuvo::teste {

std::string NomeTesteAtual() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return "sem_teste";
  std::string n = std::string(info->test_suite_name()) + "_" + info->name();
  // Every character that is not a letter or digit becomes '_', so a name such as
  // "EveryReport/HostileRows" with "X/Guide_Nulls" gives "EveryReport_HostileRows_X_Guide_Nulls".
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

std::vector<fs::path> Temporarios(const fs::path& pasta) {
  std::vector<fs::path> r;
  std::error_code ec;
  // A missing folder sets ec on construction, so the loop never runs; requiring more than five
  // characters keeps a bare ".tmp" out.
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::string nome = it->path().filename().string();
    if (nome.size() > 5 && nome.front() == '.' && nome.compare(nome.size() - 4, 4, ".tmp") == 0)
      r.push_back(it->path());
  }
  std::sort(r.begin(), r.end());
  return r;
}

namespace {

// The folders PastaTeste made while the running test runs; none outside a test
// (a suite's shared folder, made before its first test, stays).
struct TPastasDoTeste {
  std::mutex trava;
  bool emTeste = false;
  std::vector<fs::path> pastas;
};

TPastasDoTeste& PastasDoTeste() {
  static TPastasDoTeste pastas;
  return pastas;
}

class TLimpezaPastas : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    std::lock_guard<std::mutex> guarda(PastasDoTeste().trava);
    PastasDoTeste().emTeste = true;
    PastasDoTeste().pastas.clear();
  }
  void OnTestEnd(const ::testing::TestInfo& teste) override {
    // The list is taken under the lock and the folders are removed outside it; a failed test or
    // TUVO_TESTE_MANTER_PASTAS keeps them.
    std::vector<fs::path> pastas;
    {
      std::lock_guard<std::mutex> guarda(PastasDoTeste().trava);
      PastasDoTeste().emTeste = false;
      pastas.swap(PastasDoTeste().pastas);
    }
    if (!teste.result()->Passed() || std::getenv("TUVO_TESTE_MANTER_PASTAS")) return;
    for (const auto& p : pastas) {
      std::error_code ec;
      fs::remove_all(p, ec);
    }
  }
};

}  // namespace

fs::path PastaTeste(const std::string& nome) {
  fs::path p = fs::path(TUVO_TEST_WORK) / nome;
  std::error_code ec;
  // Whatever an earlier run left is removed first; only folders made between OnTestStart and
  // OnTestEnd are recorded, so a suite's folder made before its first test survives.
  fs::remove_all(p, ec);
  fs::create_directories(p);
  std::lock_guard<std::mutex> guarda(PastasDoTeste().trava);
  if (PastasDoTeste().emTeste) PastasDoTeste().pastas.push_back(p);
  return p;
}

void LimparPastasAoPassar() { ::testing::UnitTest::GetInstance()->listeners().Append(new TLimpezaPastas); }

static fs::path CaminhoModelo() { return fs::path(TUVO_TEST_WORK) / "modelo" / "TUVO.FDB"; }

void ConstruirModelo(bool refazer) {
  const fs::path arq = CaminhoModelo();
  fs::create_directories(arq.parent_path());
  // Several test processes may ask at once: one builds, the others wait.
  const fs::path trava = arq.parent_path() / "modelo.lock";
  int fd = ::open(trava.c_str(), O_CREAT | O_RDWR, 0644);
  // If the lock file cannot be opened, the build goes ahead unlocked. Check and build both happen
  // under the lock, so a process that waited finds the finished file and skips building.
  if (fd >= 0) ::flock(fd, LOCK_EX);
  if (refazer) fs::remove(arq);
  if (!fs::exists(arq)) TEsquema::CriarBanco(arq, TEsquema::PastaPadrao());
  if (fd >= 0) {
    ::flock(fd, LOCK_UN);
    ::close(fd);
  }
}

fs::path Modelo() {
  if (!fs::exists(CaminhoModelo())) ConstruirModelo();
  return CaminhoModelo();
}

fs::path PastaPrograma(const std::string& nome, const std::optional<std::string>& ini) {
  fs::path p = PastaTeste(nome);
  fs::create_directories(p / "BD");
  // copy_file fails on an existing target; PastaTeste has just emptied the folder, so there is
  // none.
  fs::copy_file(Modelo(), p / "BD" / "TUVO.FDB");
  // With nullopt no MELQ.ini is written; the default empty string writes an empty file.
  if (ini) {
    std::ofstream f(p / "MELQ.ini", std::ios::binary);
    f << *ini;
  }
  return p;
}

TBancoTeste::TBancoTeste(const std::string& nome) {
  pasta_ = PastaTeste(nome);
  fs::create_directories(pasta_ / "BD");
  arquivo_ = pasta_ / "BD" / "TUVO.FDB";
  fs::copy_file(Modelo(), arquivo_);
  sessao_ = std::make_unique<TIbxUtils>();
  sessao_->CaminhoBanco = arquivo_.string();
  sessao_->PastaLog = pasta_;
  sessao_->Conectar();
}

TBancoTeste::~TBancoTeste() {
  // Errors from closing are swallowed, since an exception leaving a destructor would end the
  // process.
  try {
    sessao_->Encerrar();
  } catch (...) {
  }
}

void TBancoTeste::ExecutarNoArquivo(const fs::path& arquivo, const std::vector<std::string>& comandos) {
  TIbxUtils s;
  s.CaminhoBanco = arquivo.string();
  s.Conectar();
  for (const auto& c : comandos) s.ExecutarSQL(c);
  s.Encerrar();
}

void TBancoTeste::Executar(const std::string& sql) { sessao_->ExecutarSQL(sql); }

int TBancoTeste::Contar(const std::string& tabelaEFiltro) {
  // The argument follows FROM verbatim, so it may carry a filter, e.g. "ZQMTBG03_EMPREGADO WHERE
  // NU_PIS = 12345678919".
  auto r = sessao_->AbrirConsulta("SELECT COUNT(*) AS N FROM " + tabelaEFiltro);
  return r->Campo("N").AsInteger();
}

}  // namespace tuvo::teste
