// The new rows of a payroll import written in groups: a new worker with its
// link and rescission, and the balance complements, queued with the line they
// come from and sent a few hundred rows to a round trip (TLoteInsercoes). The
// rows and values are those the worker's and the complement's own saves write;
// a worker those saves would treat otherwise (one already stored, a link with
// rows of an earlier one, a vacancy or loan to write) is not taken here.
#pragma once

#include <cstddef>
#include <optional>

#include "persistence/LoteInsercoes.h"

namespace tuvo {

class TComplementoSaldo;
class TIbxUtils;
class TTrabalhador;

class TGravacaoFolha {
 public:
  explicit TGravacaoFolha(TIbxUtils& sessao);

  // Whether the worker's save would write nothing but the worker, its link and
  // the link's rescission (a new worker, no earlier rows of the link, no
  // vacancy replacement or loan contracts).
  static bool Simples(TTrabalhador& t, bool trabalhadorExiste, bool semDependentes);
  // Queues the rows of a worker Simples accepts, as its save writes them.
  void IncluirTrabalhador(TTrabalhador& t, size_t linha);
  // Queues the complement row of the competence, its deposit already
  // calculated, as the complement's save writes it.
  void IncluirComplemento(const TComplementoSaldo& c, size_t linha);

  // As TLoteInsercoes: sends the queued rows in the open transaction; a refused
  // row's line is answered by LinhaFalha.
  void Enviar() { lote_.Enviar(); }
  void Descartar() { lote_.Descartar(); }
  size_t Pendentes() const { return lote_.Pendentes(); }
  std::optional<size_t> LinhaFalha() const { return lote_.OrigemFalha(); }

 private:
  TLoteInsercoes lote_;
  size_t empregado_, vinculo_, rescisao_, complemento_;
};

}  // namespace tuvo
