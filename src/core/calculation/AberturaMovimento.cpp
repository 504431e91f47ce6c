#include "calculation/AberturaMovimento.h"

#include <stdexcept>

#include "calculation/DiaUtil.h"
#include "domain/EdicaoIndices.h"
#include "domain/Responsavel.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "ui/Mensageiro.h"

namespace tuvo {

using U = TUtilitarios;

TIbxUtils& TAberturaMovimento::Sessao() const { return *sessao_; }

ui::IMensageiro& TAberturaMovimento::Mensageiro() const { return *mensageiro_; }

ResultadoAbertura TAberturaMovimento::SalvarDataPagamento(TDataHora data) {
  U util(Sessao(), Mensageiro());
  // 1-2. A date, and one given (0, the first day of the count, counts as none).
  if (U::SituacaoData(data) == SituacaoDataValor::Invalida) {
    util.ExibirMensagemSimples("FE0063", ui::TipoMensagem::Erro);
    return ResultadoAbertura::DataInvalida;
  }
  if (!(data > 0)) {
    util.ExibirMensagemSimples("FE0062", ui::TipoMensagem::Erro);
    return ResultadoAbertura::DataVazia;
  }
  data = datas::SoData(data);

  // 3. A collection date of the loaded edition.
  const bool naTabela = !Sessao()
                             .AbrirConsulta(
                                 "SELECT FIRST 1 DT_RECOLHIMENTO_PRORATA FROM ZQMTBT18_INDICE_PRORATA "
                                 "WHERE DT_RECOLHIMENTO_PRORATA = " +
                                 U::SQLData(data, true))
                             ->Vazio();
  if (!naTabela) {
    TDiaUtil dias(Sessao(), false);
    if (dias.PagamentoNaJanelaDoEdital(data) && !dias.EhDiaUtil(data)) {
      util.ExibirMensagemSimples("FE0397", ui::TipoMensagem::Erro);
      return ResultadoAbertura::NaoEhDiaUtil;
    }
    // Outside the window, or a business day inside it that the edition has no
    // factors for: either way the date is not one of the edition's collection
    // dates, and the valid period says which are.
    util.ExibirMensagem("FE0201", ui::TipoMensagem::Erro, 0, {}, ui::BotaoSim,
                        {TEdicaoIndices::FaixaProrata(Sessao(), true)}, ui::BotoesOK);
    return ResultadoAbertura::ForaDoPeriodo;
  }

  // 4. The opening row, through the responsible.
  TResponsavel responsavel(Sessao());
  if (!responsavel.CarregarResponsavel()) {
    util.ExibirMensagemSimples(responsavel.CodigoErro, ui::TipoMensagem::Erro);
    return ResultadoAbertura::FalhaBanco;
  }
  if (!responsavel.TemRegistro()) {
    Mensageiro().Exibir(ui::TPedidoMensagem{ui::TipoMensagem::Erro, ui::TituloTipo(ui::TipoMensagem::Erro),
                                            "Não existe responsável cadastrado.", ui::BotoesOK, ui::BotaoOK, 0});
    return ResultadoAbertura::SemResponsavel;
  }
  responsavel.DataPagamento = data;
  if (!responsavel.GravarAbertura()) {
    util.ExibirMensagemSimples(responsavel.CodigoErro, ui::TipoMensagem::Erro);
    return ResultadoAbertura::FalhaBanco;
  }
  Sessao().Datas().Pagamento = data;
  return ResultadoAbertura::Gravada;
}

}  // namespace tuvo
