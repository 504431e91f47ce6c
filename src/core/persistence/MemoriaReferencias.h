// Answers of the reference-table queries (ZQMTBT.. codes, aliquots) kept for a
// run over many records, such as the payroll import: those tables do not change
// while it runs, so each distinct query reaches the engine once. While one is
// installed on a session, TIbxUtils::ConsultarReferencia answers from it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "persistence/Resultado.h"

namespace tuvo {

class TIbxUtils;

class TMemoriaReferencias {
 public:
  // Installs itself on the session (replacing, until it ends, one installed
  // before); removes itself when destroyed.
  explicit TMemoriaReferencias(TIbxUtils& sessao);
  ~TMemoriaReferencias();
  TMemoriaReferencias(const TMemoriaReferencias&) = delete;
  TMemoriaReferencias& operator=(const TMemoriaReferencias&) = delete;

  // A copy of the answer, on its first row; the query runs on the first request
  // only. A failing query is not kept: its error reaches the caller each time.
  PResultado Consultar(const std::string& sql);

  // Distinct queries sent to the engine.
  size_t Consultas() const { return respostas_.size(); }

 private:
  TIbxUtils& sessao_;
  TMemoriaReferencias* anterior_;
  std::unordered_map<std::string, std::unique_ptr<TResultado>> respostas_;
};

}  // namespace tuvo
