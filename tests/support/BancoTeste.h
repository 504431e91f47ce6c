// Test databases: a template built once per run (the db_template test, or the
// first test that needs it) and a private copy per test, in a private folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "persistence/IbxUtils.h"

namespace tuvo::teste {

// Folder under the build tree for this test's files, emptied on creation.
std::filesystem::path PastaTeste(const std::string& nome);

// Path of the template database file; builds it when missing.
std::filesystem::path Modelo();
// Builds the template; with refazer, replaces an existing one.
void ConstruirModelo(bool refazer = false);

// A private copy of the template, with a connected session over it.
class TBancoTeste {
 public:
  explicit TBancoTeste(const std::string& nome);
  ~TBancoTeste();

  TIbxUtils& Sessao() { return *sessao_; }
  const std::filesystem::path& Pasta() const { return pasta_; }
  const std::filesystem::path& Arquivo() const { return arquivo_; }

  // Runs a statement in its own transaction (test set-up).
  void Executar(const std::string& sql);
  int Contar(const std::string& tabelaEFiltro);

 private:
  std::filesystem::path pasta_;
  std::filesystem::path arquivo_;
  std::unique_ptr<TIbxUtils> sessao_;
};

// Name of the running test ("Suite_Test"), for folders.
std::string NomeTesteAtual();

}  // namespace tuvo::teste
