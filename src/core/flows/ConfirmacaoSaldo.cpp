/*
 * Stores the queued balance accounts of the links the user chose, inside one business transaction.
 * A first pass deletes every chosen link's stored accounts. A second pass inserts each queued
 * account and refreshes the link's rescission values, complement totals and movement state. Any
 * failed step throws EBancoDados, which leaves the block before Confirmar and ends in a default
 * result.
 */
#include "flows/ConfirmacaoSaldo.h"

#include <unordered_set>

#include "base/Texto.h"
#include "domain/ComplementoSaldo.h"
#include "domain/ContaSaldoTrabalhador.h"
#include "domain/Rescisao.h"
#include "domain/TransacaoNegocio.h"
#include "persistence/IbxUtils.h"

namespace tuvo {

// The set remembers the links already taken, so the first occurrence fixes the order: a queue A,
// B, A gives A, B.
std::vector<TChaveVinculo> TConfirmacaoSaldo::Vinculos(const std::vector<TContaCarregada>& fila) {
  std::vector<TChaveVinculo> r;
  std::unordered_set<TChaveVinculo> vistos;
  for (const auto& c : fila)
    if (vistos.insert(c.chave).second) r.push_back(c.chave);
  return r;
}

TResultadoConfirmacao TConfirmacaoSaldo::Gravar(TIbxUtils& sessao, const std::vector<TContaCarregada>& fila,
                                                const std::vector<TChaveVinculo>& escolhidos) {
  TResultadoConfirmacao r;
  const std::unordered_set<TChaveVinculo> escolha(escolhidos.begin(), escolhidos.end());
  try {
    TTransacaoNegocio unidade(sessao);
    TContaSaldoTrabalhador conta(sessao);
    TRescisao rescisao(sessao);
    TComplementoSaldo complemento(sessao);
    complemento.CarregaRelacionados = false;
    // Throwing makes every failure skip both the rest of the loop and Confirmar.
    auto falhou = [] { throw EBancoDados("confirmação de saldo"); };
    // Every chosen link's old accounts go first, so that all its queued
    // accounts stand together afterwards.
    for (const TChaveVinculo& chave : Vinculos(fila)) {
      if (!escolha.count(chave)) continue;
      conta.Limpar();
      conta.Inicializar();
      conta.DefinirChave(chave);
      if (!conta.ExcluirContas(false, false, false)) falhou();
    }
    std::unordered_set<TChaveVinculo> tratados;
    for (const TContaCarregada& c : fila) {
      if (!escolha.count(c.chave)) continue;
      const TEscopoVinculos escopo = TEscopoVinculos::Vinculo(c.chave);
      // This is true only for a link's first queued account, so a closed link's computed values
      // are cleared once, before any of its accounts is inserted.
      const bool primeira = tratados.insert(c.chave).second;
      if (primeira && (c.estadoMovimento == 2 || c.estadoMovimento == 3) && !rescisao.LimparValoresCalculados(escopo))
        falhou();
      auto v = sessao.AbrirConsulta(
          "SELECT VINC.CO_MOVIMENTACAO, RESC.VR_DISSIDIO FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC LEFT JOIN "
          "ZQMTBG06_INFORMACAO_RESCISAO RESC ON " +
          TChaveVinculo::Juncao("RESC", "VINC") + " WHERE " + c.chave.Condicao("VINC."));
      // The account enters the rescission balance only when the link row exists, its trimmed
      // upper-cased movement is not "I3" (so "i3 " also counts as "I3"), and its dissídio value is
      // not positive.
      const bool atualizar = !v->Vazio() &&
                             texto::Maiusculas(texto::Aparar(v->Campo("CO_MOVIMENTACAO").AsString())) != "I3" &&
                             !(v->Campo("VR_DISSIDIO").AsFloat() > 0);
      c.Preencher(conta);
      if (!conta.Incluir(atualizar)) falhou();
      ++r.contas;
      if (!c.consistente) r.todasConsistentes = false;
      if (!complemento.AtualizarTotais(escopo)) falhou();
      sessao.ExecutarSQL("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE " +
                         c.chave.Condicao());
      // A failed recomputation aborts only when its error code is CodigoErroBanco; any other
      // failure lets the loop go on.
      if (!complemento.RecalcularComplementos(escopo) && complemento.CodigoErro == CodigoErroBanco) falhou();
    }
    unidade.Confirmar();
    r.gravou = true;
  } catch (const EBancoDados&) {
    // Resetting makes a failure answer gravou false, contas 0 and todasConsistentes true, even if
    // accounts had been counted.
    r = TResultadoConfirmacao{};
  }
  return r;
}

}  // namespace tuvo
