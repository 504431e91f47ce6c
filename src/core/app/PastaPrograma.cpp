/*
 * Resolves the program folder in a fixed precedence (a named option or TUVO_HOME, then an
 * executable folder holding MELQ.ini, then a per-user data folder) and builds a new folder's files
 * and working subfolders. EhPadraoDoUsuario repeats Resolver's first two tests, so both must
 * change together.
 */
#include "app/PastaPrograma.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "base/ArquivoSaida.h"
#include "base/Configuracao.h"

namespace fs = std::filesystem;

namespace tuvo {

namespace {

std::optional<fs::path> Nomeada(const std::optional<fs::path>& opcao) {
  // An empty --dir value counts as absent and falls through to TUVO_HOME; an empty TUVO_HOME is
  // skipped as well.
  if (opcao && !opcao->empty()) return *opcao;
  if (const char* h = std::getenv("TUVO_HOME"); h && *h) return fs::path(h);
  return std::nullopt;
}

bool ExecutavelComIni(const fs::path& executavel) {
  std::error_code ec;
  // The error_code form makes a folder that cannot be examined count as having no MELQ.ini instead
  // of throwing.
  return !executavel.empty() && fs::exists(executavel.parent_path() / "MELQ.ini", ec);
}

fs::path PadraoDoUsuario() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "tuvo";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "tuvo";
  // With neither XDG_DATA_HOME nor HOME set, the folder lands under the current directory.
  return fs::current_path() / "tuvo";
}

}  // namespace

fs::path TPastaPrograma::Resolver(const std::optional<fs::path>& opcao, const fs::path& executavel) {
  if (auto n = Nomeada(opcao)) return fs::absolute(*n);
  if (ExecutavelComIni(executavel)) return executavel.parent_path();
  return PadraoDoUsuario();
}

bool TPastaPrograma::EhPadraoDoUsuario(const std::optional<fs::path>& opcao, const fs::path& executavel) {
  return !Nomeada(opcao) && !ExecutavelComIni(executavel);
}

const std::vector<std::string>& TPastaPrograma::PastasTrabalho() {
  static const std::vector<std::string> pastas = {
      "Arquivos",
      "Arquivos/Solicitacao de Saldo",
      "Arquivos/Solicitacao de Reenvio",
      "Arquivos/Saldo Rescisorio",
      "Arquivos/Guia Processada",
      "Arquivos/Guia Rescisoria",
      "Arquivos/Arquivo de Ocorrencia",
  };
  return pastas;
}

TPastaPrograma::TResultadoCriacao TPastaPrograma::Criar(const fs::path& pasta, const TEsquema::TCarga& preparar) {
  TResultadoCriacao r;
  fs::create_directories(pasta);
  // symlink_status makes any link at MELQ.ini's name count as present, so it is neither followed
  // nor overwritten.
  if (!fs::exists(fs::symlink_status(ArquivoIni(pasta)))) {
    TArquivoSaida::Gravar(ArquivoIni(pasta), TConfiguracao::ConteudoPadrao(), false);
    r.criouIni = true;
  }
  for (const auto& p : PastasTrabalho()) fs::create_directories(pasta / p);
  fs::create_directories(pasta / "TEMP");
  if (!fs::exists(ArquivoBanco(pasta))) {
    TEsquema::CriarBanco(ArquivoBanco(pasta), TEsquema::PastaPadrao(), preparar);
    r.criouBanco = true;
  }
  return r;
}

}  // namespace tuvo
