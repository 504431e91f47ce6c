#include "flows/NovaEdicaoIndices.h"

#include "domain/CargaDatasMovimento.h"
#include "domain/ComplementoSaldo.h"
#include "domain/EdicaoIndices.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/Negocio.h"

namespace tuvo {

int64_t TNovaEdicaoIndices::AplicarNaTransacao(TIbxUtils& sessao) {
  // The index tables were replaced through the connection: what the session
  // kept of them goes.
  sessao.TabelasAlteradas();
  const int64_t aberturas = sessao.ExecutarSQL("DELETE FROM ZQMTBG01_ABERTURA_RECOLHIMENTO");
  TComplementoSaldo complementos(sessao);
  // The new edition, read inside the transaction that loaded it.
  complementos.DataEdital = TEdicaoIndices::Ler(sessao).Edital;
  if (!complementos.RecalcularComplementos(TFiltroComplementos::Todos()) && complementos.CodigoErro == CodigoErroBanco)
    throw EBancoDados("Falha ao recalcular os complementos de saldo com a nova edição dos índices");
  if (!complementos.AtualizarTotais(TFiltroComplementos::Todos()))
    throw EBancoDados("Falha ao atualizar os totais dos complementos de saldo");
  return aberturas;
}

void TNovaEdicaoIndices::RecarregarDatas(TIbxUtils& sessao) {
  sessao.EsquecerTabelas();
  TCargaDatasMovimento::Recarregar(sessao);
}

}  // namespace tuvo
