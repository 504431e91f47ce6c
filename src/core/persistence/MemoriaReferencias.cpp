/*
 * Keeps each query's answer by its SQL text while the object lives; the object installs itself on
 * the session and puts the previous one back when destroyed.
 */
#include "persistence/MemoriaReferencias.h"

#include "persistence/IbxUtils.h"

namespace tuvo {

TMemoriaReferencias::TMemoriaReferencias(TIbxUtils& sessao) : sessao_(sessao), anterior_(sessao.MemoriaReferencias()) {
  sessao_.DefinirMemoriaReferencias(this);
}

TMemoriaReferencias::~TMemoriaReferencias() { sessao_.DefinirMemoriaReferencias(anterior_); }

PResultado TMemoriaReferencias::Consultar(const std::string& sql) {
  auto it = respostas_.find(sql);
  // If AbrirConsulta throws, nothing is stored.
  if (it == respostas_.end()) it = respostas_.emplace(sql, sessao_.AbrirConsulta(sql)).first;
  // Answers a copy, so the caller's moves never shift the kept cursor.
  auto copia = std::make_unique<TResultado>(*it->second);
  copia->Primeiro();
  return copia;
}

}  // namespace tuvo
