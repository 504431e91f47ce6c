#include "domain/TravaAbertura.h"

#include <chrono>

#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"

namespace tuvo {

std::optional<TDataHora> TTravaAbertura::Travar(TIbxUtils& sessao) {
  const bool recomecavel = sessao.TransacaoSemComandos();
  const auto limite = std::chrono::steady_clock::now() + sessao.EsperaMaxima;
  for (int vez = 1;; ++vez) {
    try {
      auto r = sessao.AbrirConsulta("SELECT DT_PAGAMENTO FROM ZQMTBG01_ABERTURA_RECOLHIMENTO WITH LOCK");
      if (r->Vazio()) return std::nullopt;
      return r->Campo("DT_PAGAMENTO").IsNull() ? DataNula : r->Campo("DT_PAGAMENTO").AsData();
    } catch (const EBancoDados& e) {
      // A snapshot that began before the other copy's commit cannot take the
      // row it changed: a transaction that did nothing else begins again. A
      // wait that ran out (the other copy still holds the row) is given up.
      if (!recomecavel || !e.TravaOcupada() || vez >= 20 || std::chrono::steady_clock::now() >= limite) throw;
      const IsolamentoTransacao isolamento = sessao.Isolamento();
      sessao.DesfazerTransacao();
      sessao.IniciarTransacao(isolamento);
    }
  }
}

}  // namespace tuvo
