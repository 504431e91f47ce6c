#include "persistence/TransacaoFb.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <utility>

#include "persistence/ConexaoFb.h"
#include "persistence/ReferenciaFb.h"
#include "persistence/StatusFb.h"

using namespace Firebird;

namespace tuvo {

TTransacaoFb::TTransacaoFb(TConexaoFb& conexao, bool somenteLeitura)
    : conexao_(conexao), somenteLeitura_(somenteLeitura) {}

TTransacaoFb::~TTransacaoFb() {
  if (tra_) {
    try {
      Desfazer();
    } catch (...) {
    }
  }
}

void TTransacaoFb::Iniciar(IsolamentoTransacao isolamento) {
  if (tra_) return;
  ProtegerFb([&] {
    TStatusFb st;
    TReferenciaFb<IXpbBuilder> tpb(MestreFb()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0));
    tpb->insertTag(&st, somenteLeitura_ ? isc_tpb_read : isc_tpb_write);
    if (isolamento == IsolamentoTransacao::LeituraConfirmada) {
      tpb->insertTag(&st, isc_tpb_read_committed);
      tpb->insertTag(&st, isc_tpb_rec_version);
    } else {
      tpb->insertTag(&st, isc_tpb_concurrency);
    }
    tpb->insertTag(&st, isc_tpb_wait);
    // Another copy of the program may hold a row: wait a while, then report it.
    tpb->insertInt(&st, isc_tpb_lock_timeout, esperaTrava_);
    tra_ = TReferenciaFb<ITransaction>(
        conexao_.Handle()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st)));
    isolamento_ = isolamento;
  });
}

void TTransacaoFb::Confirmar() {
  if (!tra_) return;
  ProtegerFb([&] {
    TStatusFb st;
    tra_->commit(&st);  // releases the interface on success; on failure the transaction stays open
    tra_.Soltar();
  });
}

void TTransacaoFb::Desfazer() {
  if (!tra_) return;
  // The connection may be gone: a failed rollback drops the handle all the same,
  // so the session is not stuck.
  TReferenciaFb<ITransaction> t = std::move(tra_);
  ProtegerFb([&] {
    TStatusFb st;
    t->rollback(&st);  // releases the interface on success
    t.Soltar();
  });
}

}  // namespace tuvo
