// The storing step of the balance-update confirmation: the balance load queued
// the accounts of links that take part in a movement (state 1, 2 or 3); the user
// chose some of those links, and every queued account of each chosen link
// replaces the link's stored accounts, whatever the link's state, and the link
// leaves the movement. The desktop program's dialog and the command line's
// --yes both end here.
#pragma once

#include <vector>

#include "domain/ChaveVinculo.h"
#include "files/ArqCargaSaldo.h"

namespace tuvo {

class TIbxUtils;

struct TResultadoConfirmacao {
  // Every write ran and was committed.
  bool gravou = false;
  // Every account stored was consistent.
  bool todasConsistentes = true;
  // Accounts stored.
  int contas = 0;
};

class TConfirmacaoSaldo {
 public:
  // The links of the queue, each once, in queue order.
  static std::vector<TChaveVinculo> Vinculos(const std::vector<TContaCarregada>& fila);

  // In one transaction (a savepoint inside the caller's): for every chosen
  // link, its stored accounts are deleted; then each queued account of it is
  // inserted (taken into the rescission balance unless the link's movement is
  // "I3" or it has a dissídio value); a closed link (2 or 3) first loses its
  // computed values; the link's complement total is rewritten, its
  // complements recomputed and its movement state becomes 0. A database error
  // undoes everything and answers gravou false. Links not in the queue are
  // ignored.
  static TResultadoConfirmacao Gravar(TIbxUtils& sessao, const std::vector<TContaCarregada>& fila,
                                      const std::vector<TChaveVinculo>& escolhidos);
};

}  // namespace tuvo
