#include "persistence/ComandoSQL.h"

#include "persistence/IbxUtils.h"

namespace tuvo {

TComandoSQL::TComandoSQL(TIbxUtils& sessao, bool somenteLeitura)
    : transacao_(std::make_unique<TTransacaoFb>(sessao.Conexao(), somenteLeitura)) {
  // Its statements wait for another copy of the program as the session's do.
  transacao_->DefinirEsperaTrava(TIbxUtils::EsperaSondagem);
}

TComandoSQL::~TComandoSQL() = default;

}  // namespace tuvo
