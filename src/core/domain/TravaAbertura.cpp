#include "domain/TravaAbertura.h"

#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"

namespace tuvo {

std::optional<TDataHora> TTravaAbertura::Travar(TIbxUtils& sessao) {
  const bool recomecavel = sessao.TransacaoSemComandos();
  for (int vez = 1;; ++vez) {
    try {
      auto r = sessao.AbrirConsulta("SELECT DT_PAGAMENTO FROM ZQMTBG01_ABERTURA_RECOLHIMENTO WITH LOCK");
      if (r->Vazio()) return std::nullopt;
      return r->Campo("DT_PAGAMENTO").IsNull() ? DataNula : r->Campo("DT_PAGAMENTO").AsData();
    } catch (const EBancoDados& e) {
      // A snapshot that began before the other copy's commit cannot take the
      // row it changed: a transaction that did nothing else begins again.
      if (!recomecavel || !e.TravaOcupada() || vez >= 20) throw;
      const IsolamentoTransacao isolamento = sessao.Isolamento();
      sessao.DesfazerTransacao();
      sessao.IniciarTransacao(isolamento);
    }
  }
}

}  // namespace tuvo
