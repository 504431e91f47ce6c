/*
 * Copies two dates into the session's TDatasMovimento: the pro-rata edition date from
 * TEdicaoIndices and the open movement's payment date.
 */
#include "domain/CargaDatasMovimento.h"

#include "domain/EdicaoIndices.h"
#include "persistence/IbxUtils.h"
#include "persistence/Resultado.h"

namespace tuvo {

void TCargaDatasMovimento::Recarregar(TIbxUtils& sessao) {
  RecarregarEdital(sessao);
  RecarregarPagamento(sessao);
}

void TCargaDatasMovimento::RecarregarEdital(TIbxUtils& sessao) {
  sessao.Datas().EditalProrata = TEdicaoIndices::Ler(sessao).Edital;
}

void TCargaDatasMovimento::RecarregarPagamento(TIbxUtils& sessao) {
  auto r = sessao.AbrirConsulta("SELECT DT_PAGAMENTO FROM ZQMTBG01_ABERTURA_RECOLHIMENTO");
  // An empty opening table gives DataNula; otherwise the first row read is used.
  sessao.Datas().Pagamento = r->Vazio() ? DataNula : r->Campo("DT_PAGAMENTO").AsData();
}

}  // namespace tuvo
