// What the benchmarks of the movement and of the bank's answers share: a
// messenger that answers yes, a file choice that answers one path, the session
// opened as the programs open it, the process dates start-up reads, the pages
// the engine wrote, and the marking of every link of a database.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/Global.h"
#include "domain/CargaDatasMovimento.h"
#include "flows/FluxoParticipacao.h"
#include "persistence/IbxUtils.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"
#include "ui/EscolhaArquivo.h"
#include "ui/Mensageiro.h"

namespace tuvo::bench {

// Answers yes to every question and the default button to the rest; shows nothing.
class TMensageiroSim : public ui::IMensageiro {
 public:
  int Exibir(const ui::TPedidoMensagem& pedido) override {
    return pedido.tipo == ui::TipoMensagem::Confirmacao ? ui::ResultadoSim : ui::ResultadoPadrao(pedido);
  }
  void CaixaSistema(const std::string&, const std::string&, ui::IconeSistema) override {}
};

// Answers one path for every file asked.
class TEscolhaFixa : public ui::IEscolhaArquivo {
 public:
  explicit TEscolhaFixa(std::filesystem::path caminho) : caminho_(std::move(caminho)) {}
  std::optional<std::filesystem::path> Escolher(const ui::TPedidoArquivo&) override { return caminho_; }

 private:
  std::filesystem::path caminho_;
};

// A session on the database file, its SQL log in `pastaLog`.
inline std::unique_ptr<TIbxUtils> ConectarBanco(const std::filesystem::path& arquivo,
                                                const std::filesystem::path& pastaLog) {
  auto s = std::make_unique<TIbxUtils>();
  s->CaminhoBanco = arquivo.string();
  s->PastaLog = pastaLog;
  s->Conectar();
  return s;
}

// The process dates, as start-up reads them (no movement open: no payment date).
inline void CarregarDatas(TIbxUtils& s) { TCargaDatasMovimento::Recarregar(s); }

// The pages the engine has written for this connection (its monitoring
// counters); a query of its own, outside the counted statements.
inline double PaginasGravadas(TIbxUtils& s) {
  return s
      .AbrirConsulta(
          "SELECT I.MON$PAGE_WRITES AS N FROM MON$ATTACHMENTS A JOIN MON$IO_STATS I ON I.MON$STAT_ID = A.MON$STAT_ID "
          "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION")
      ->Campo("N")
      .AsFloat();
}

// Marks through the participation flow every link whose checks let it take
// part (the others stay out) and answers how many are marked.
inline int MarcarTodos(TIbxUtils& s) {
  TMensageiroSim mensageiro;
  TArvore arvore(s, mensageiro);
  TVisaoArvoreMemoria visao;
  if (!arvore.MontarArvore(visao)) throw std::runtime_error(arvore.MensagemErro);
  TFluxoParticipacao fluxo(arvore, visao, s, mensageiro);
  const ResultadoParticipacao r = fluxo.Marcar(visao.Primeiro());
  if (r != ResultadoParticipacao::Feito && r != ResultadoParticipacao::ComFalhas)
    throw std::runtime_error("marcação recusada");
  return s.AbrirConsulta("SELECT COUNT(*) AS N FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1")
      ->Campo("N")
      .AsInteger();
}

}  // namespace tuvo::bench
