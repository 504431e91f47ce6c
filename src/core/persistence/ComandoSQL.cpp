#include "persistence/ComandoSQL.h"

#include "persistence/IbxUtils.h"

namespace tuvo {

TComandoSQL::TComandoSQL(TIbxUtils& sessao, bool somenteLeitura)
    : transacao_(std::make_unique<TTransacaoFb>(sessao.Conexao(), somenteLeitura)) {}

TComandoSQL::~TComandoSQL() = default;

}  // namespace tuvo
