/*
 * Holds a link's balance accounts so the user can add chosen accounts to those already marked as
 * batida. Preparar fills contas_, and it must run before SaldoBatido and Selecionar, which both
 * read and index that list.
 */
#include "flows/EscolhaSaldo.h"

#include <algorithm>

#include "domain/ContaSaldoTrabalhador.h"
#include "ui/Mensageiro.h"

namespace tuvo {

TEscolhaSaldo::TEscolhaSaldo(TIbxUtils& sessao, TUtilitarios utilitarios)
    : sessao_(sessao), utilitarios_(utilitarios) {}

bool TEscolhaSaldo::Disponivel(const TChaveVinculo& chave) {
  TContaSaldoTrabalhador conta(sessao_);
  conta.CarregaRelacionados = false;
  conta.DefinirChave(chave);
  if (conta.ExisteSaldoPis2()) return true;
  // Shows the message and returns false when no balance exists.
  utilitarios_.ExibirMensagemSimples("400408", ui::TipoMensagem::Informacao);
  return false;
}

bool TEscolhaSaldo::Preparar(const TChaveVinculo& chave) {
  contas_.clear();
  TContaSaldoTrabalhador conta(sessao_);
  conta.CarregaRelacionados = false;
  conta.DefinirChave(chave);
  if (!conta.CarregarPorVinculo() || !conta.TemDados()) return false;
  for (conta.Primeiro(); !conta.Fim(); conta.Proximo())
    contas_.push_back({conta.NU_SITUACAO_PIS == 1, conta.NU_EMPREGADO_TORVI, conta.VR_SALDO_RESCISORIO});
  return !contas_.empty();
}

double TEscolhaSaldo::SaldoBatido() const {
  double soma = 0;
  for (const auto& c : contas_)
    if (c.batida) soma += c.valor;
  return soma;
}

// With batida accounts summing to 100 and the marked accounts at 30 and 20, the result is 150.
// Indexes beyond contas_ are ignored. Marking a batida account refuses the whole choice. A total
// of zero gives nullopt without a message.
std::optional<double> TEscolhaSaldo::Selecionar(const std::vector<size_t>& marcadas) {
  if (marcadas.empty()) {
    utilitarios_.ExibirMensagemSimples("400290", ui::TipoMensagem::Informacao);
    return std::nullopt;
  }
  double saldo = SaldoBatido();
  for (size_t i : marcadas) {
    if (i >= contas_.size()) continue;
    if (contas_[i].batida) {
      utilitarios_.ExibirMensagemSimples("400287", ui::TipoMensagem::Informacao);
      return std::nullopt;
    }
    saldo += contas_[i].valor;
  }
  if (saldo == 0) return std::nullopt;
  return saldo;
}

}  // namespace tuvo
