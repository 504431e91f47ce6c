// Test databases: a template built once per run (the db_template test, or the
// first test that needs it) and a private copy per test, in a private folder.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/IbxUtils.h"

namespace tuvo::teste {

// Folder under the build tree for this test's files, emptied on creation. A
// folder made while a test runs is removed when that test passes (kept when it
// fails, to look at, or always with TUVO_TESTE_MANTER_PASTAS set).
std::filesystem::path PastaTeste(const std::string& nome);

// Removes, once each test has passed, the folders PastaTeste made while it ran
// (the build tree would otherwise keep several gigabytes of them). Installed by
// the test programs' entry points.
void LimparPastasAoPassar();

// Path of the template database file; builds it when missing.
std::filesystem::path Modelo();
// Builds the template; with refazer, replaces an existing one.
void ConstruirModelo(bool refazer = false);

// A program folder for start-up tests: MELQ.ini with the given lines (none: no
// file) and a copy of the template as BD/TUVO.FDB.
std::filesystem::path PastaPrograma(const std::string& nome, const std::optional<std::string>& ini = std::string());

// A private copy of the template, with a connected session over it.
class TBancoTeste {
 public:
  explicit TBancoTeste(const std::string& nome);
  ~TBancoTeste();

  TIbxUtils& Sessao() { return *sessao_; }
  const std::filesystem::path& Pasta() const { return pasta_; }
  const std::filesystem::path& Arquivo() const { return arquivo_; }

  // Runs statements on a database file through a short-lived connection.
  static void ExecutarNoArquivo(const std::filesystem::path& arquivo, const std::vector<std::string>& comandos);

  // Runs a statement in its own transaction (test set-up).
  void Executar(const std::string& sql);
  int Contar(const std::string& tabelaEFiltro);

 private:
  std::filesystem::path pasta_;
  std::filesystem::path arquivo_;
  std::unique_ptr<TIbxUtils> sessao_;
};

// The temporaries of outputs (".<name>.<random>.tmp", TArquivoSaida) in a
// folder, sorted; none when the folder does not exist.
std::vector<std::filesystem::path> Temporarios(const std::filesystem::path& pasta);

// Name of the running test ("Suite_Test"), for folders.
std::string NomeTesteAtual();

}  // namespace tuvo::teste
