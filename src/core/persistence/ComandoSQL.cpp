#include "persistence/ComandoSQL.h"

#include "persistence/IbxUtils.h"

namespace tuvo {

TComandoSQL::TComandoSQL(TIbxUtils& sessao) : transacao_(std::make_unique<TTransacaoFb>(sessao.Conexao())) {}

TComandoSQL::~TComandoSQL() = default;

}  // namespace tuvo
