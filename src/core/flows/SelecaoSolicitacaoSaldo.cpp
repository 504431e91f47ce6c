/*
 * Keeps the state of the balance request selection: companies move between an available and a
 * selected list, and each selected company gets worker lists the first time its tab opens, cached
 * by company key in trabalhadores_. atual_ with temAtual_ names the company whose tab is open.
 * Moving a company back to available drops its cached workers and, if it was current, the current
 * mark. Solicitar turns the selected companies into a request, carrying worker keys only for
 * companies whose workers were read, and hands it to the request file writer, showing codes under
 * the "SS" prefix.
 */
#include "flows/SelecaoSolicitacaoSaldo.h"

#include <algorithm>

#include "base/Texto.h"
#include "domain/Empresa.h"
#include "files/SolicitacaoSaldoRecisorio.h"
#include "flows/RegrasFormulario.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/Resultado.h"
#include "persistence/Utilitarios.h"
#include "ui/Mensageiro.h"

namespace tuvo {

namespace {

// Moves the rows whose key is named (or every row) from one list to the end
// of the other, keeping the order of both; linear in the rows.
template <class T, class Chave>
void Mover(std::vector<T>& de, std::vector<T>& para, const std::vector<TChaveVinculo>& chaves, bool todas,
           Chave chaveDe) {
  // With todas the named keys are ignored: every row goes, in its order, and the source is left
  // empty.
  if (todas) {
    para.insert(para.end(), std::make_move_iterator(de.begin()), std::make_move_iterator(de.end()));
    de.clear();
    return;
  }
  // The set makes each row's lookup constant time; a key named twice, or absent from the source,
  // moves nothing extra.
  const std::unordered_set<TChaveVinculo> nomeadas(chaves.begin(), chaves.end());
  // stable_partition keeps the unnamed rows in front in their order and puts the named ones from
  // fica on, also in order; rows A,B,C with B named become A,C | B.
  auto fica = std::stable_partition(de.begin(), de.end(), [&](const T& x) { return !nomeadas.count(chaveDe(x)); });
  // The named rows are appended to the receiving list, then their moved-from shells are erased
  // from the source tail.
  para.insert(para.end(), std::make_move_iterator(fica), std::make_move_iterator(de.end()));
  de.erase(fica, de.end());
}

}  // namespace

std::string TEmpresaPedido::InscricaoTexto() const { return TUtilitarios::FormatarInscricao(tipoInscricao, inscricao); }

TSelecaoSolicitacaoSaldo::TSelecaoSolicitacaoSaldo(TIbxUtils& sessao, ui::IMensageiro& mensageiro)
    : sessao_(sessao), mensageiro_(mensageiro) {}

// Rebuilds from scratch: the selection, every cached worker list and the current mark are dropped
// before the read.
bool TSelecaoSolicitacaoSaldo::Carregar() {
  empresas_ = {};
  trabalhadores_.clear();
  temAtual_ = false;
  TEmpresa empresa(sessao_);
  // Switched off before the read; only the three columns below are used.
  empresa.CarregaRelacionados = false;
  // A failed read is raised, not answered false, so false from Carregar means only that no company
  // exists.
  if (!empresa.CarregarTodas()) throw EBancoDados("Falha ao ler as empresas");
  // Rows go to the available list in the order CarregarTodas yields them, with the name trimmed.
  for (empresa.Primeiro(); !empresa.Fim(); empresa.Proximo())
    empresas_.disponiveis.push_back({empresa.Campo("NU_TIPO_INSO_EMPRA").AsInteger(),
                                     empresa.Campo("NU_INSCRICAO").AsInt64(),
                                     texto::Aparar(empresa.Campo("NO_RAZAO_SOCIAL").AsString())});
  return !empresas_.disponiveis.empty();
}

void TSelecaoSolicitacaoSaldo::MoverEmpresas(bool selecionar, const std::vector<TChaveVinculo>& empresas, bool todas) {
  auto chave = [](const TEmpresaPedido& e) { return e.Chave(); };
  if (selecionar) {
    Mover(empresas_.disponiveis, empresas_.selecionados, empresas, todas, chave);
    return;
  }
  // Mover appends at the end of the receiving list, so the rows from antes onward are exactly the
  // companies that came back.
  const size_t antes = empresas_.disponiveis.size();
  Mover(empresas_.selecionados, empresas_.disponiveis, empresas, todas, chave);
  for (size_t i = antes; i < empresas_.disponiveis.size(); ++i) {
    const TChaveVinculo k = empresas_.disponiveis[i].Chave();
    // Reselecting the company later reads its workers afresh, all selected; clearing the current
    // mark makes Trabalhadores answer empty lists.
    trabalhadores_.erase(k);
    if (temAtual_ && atual_ == k) temAtual_ = false;
  }
}

std::vector<TTrabalhadorPedido> TSelecaoSolicitacaoSaldo::LerTrabalhadores(const TChaveVinculo& empresa) {
  // The LEFT JOIN keeps a link with no matching worker row; COALESCE turns a null movement state
  // into 0; rows come by name, then by PIS.
  auto r = sessao_.AbrirConsulta(
      "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, "
      "TRAB.NO_EMPREGADO, COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) AS IC_ESTADO_MOVIMENTO "
      "FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC LEFT JOIN ZQMTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = VINC.NU_PIS "
      "WHERE " +
      empresa.CondicaoEmpresa("VINC.") + " ORDER BY TRAB.NO_EMPREGADO, VINC.NU_PIS");
  std::vector<TTrabalhadorPedido> lista;
  lista.reserve(static_cast<size_t>(r->QuantidadeRegistros()));
  // Column positions are looked up once, before the loop, not per row.
  const auto chave = TChaveVinculo::PosicoesChave(*r);
  const size_t nome = r->Indice("NO_EMPREGADO"), estado = r->Indice("IC_ESTADO_MOVIMENTO");
  for (r->Primeiro(); !r->Fim(); r->Proximo())
    lista.push_back(
        {TChaveVinculo::DaLinha(*r, chave), texto::Aparar(r->Campo(nome).AsString()), r->Campo(estado).AsInteger()});
  return lista;
}

void TSelecaoSolicitacaoSaldo::Mostrar(const std::string& numero, bool erro) {
  // The full code (prefix plus number) is kept in UltimoCodigo before it is shown; erro picks the
  // error icon, otherwise information.
  UltimoCodigo = CodigoTela(Prefixo, numero);
  TUtilitarios(sessao_, mensageiro_)
      .ExibirMensagemSimples(UltimoCodigo, erro ? ui::TipoMensagem::Erro : ui::TipoMensagem::Informacao);
}

bool TSelecaoSolicitacaoSaldo::AbrirTrabalhadores(const std::vector<TChaveVinculo>& marcadas) {
  // Cleared first, so a call that opens the tab, which shows nothing, leaves UltimoCodigo empty.
  UltimoCodigo.clear();
  if (marcadas.empty()) {
    Mostrar("0116");
    return false;
  }
  if (marcadas.size() > 1) {
    Mostrar("0403");
    return false;
  }
  // The marked key is reduced to its company part, so the cache is keyed by company alone.
  const TChaveVinculo empresa = TChaveVinculo::Empresa(marcadas[0].TipoInscricao, marcadas[0].Inscricao);
  auto it = trabalhadores_.find(empresa);
  if (it == trabalhadores_.end()) {
    TParListas<TTrabalhadorPedido> listas;
    // A first read puts every worker in the selected list, leaving the available one empty.
    listas.selecionados = LerTrabalhadores(empresa);
    // A company without workers is not cached: the next attempt reads again and shows SS0350
    // again, and the current company stays as it was.
    if (listas.selecionados.empty()) {
      Mostrar("0350");
      return false;
    }
    it = trabalhadores_.emplace(empresa, std::move(listas)).first;
  }
  // The current company changes only when the tab opens.
  atual_ = empresa;
  temAtual_ = true;
  return true;
}

// Linear search of the selected list; null also when the current key is no longer among them. The
// pointer lasts only until the company lists next change.
const TEmpresaPedido* TSelecaoSolicitacaoSaldo::EmpresaAtual() const {
  if (!temAtual_) return nullptr;
  for (const auto& e : empresas_.selecionados)
    if (e.Chave() == atual_) return &e;
  return nullptr;
}

const TParListas<TTrabalhadorPedido>& TSelecaoSolicitacaoSaldo::Trabalhadores() const {
  // A static empty pair lets the method answer a reference even when there is no current company
  // or no cached lists.
  static const TParListas<TTrabalhadorPedido> nenhum;
  if (!temAtual_) return nenhum;
  const auto it = trabalhadores_.find(atual_);
  return it == trabalhadores_.end() ? nenhum : it->second;
}

void TSelecaoSolicitacaoSaldo::MoverTrabalhadores(bool selecionar, const std::vector<TChaveVinculo>& vinculos,
                                                  bool todos) {
  // Without a current company or its cached lists nothing moves, and nothing is shown.
  if (!temAtual_) return;
  const auto it = trabalhadores_.find(atual_);
  if (it == trabalhadores_.end()) return;
  auto& l = it->second;
  auto chave = [](const TTrabalhadorPedido& t) { return t.chave; };
  if (selecionar)
    Mover(l.disponiveis, l.selecionados, vinculos, todos, chave);
  else
    Mover(l.selecionados, l.disponiveis, vinculos, todos, chave);
}

bool TSelecaoSolicitacaoSaldo::Solicitar(ui::IEscolhaArquivo& escolha) {
  UltimoCodigo.clear();
  // A company whose workers were never shown requests all of them.
  std::vector<TEmpresaSolicitada> pedido;
  for (const auto& e : empresas_.selecionados) {
    TEmpresaSolicitada s{e.tipoInscricao, e.inscricao, std::nullopt};
    const auto it = trabalhadores_.find(e.Chave());
    if (it != trabalhadores_.end()) {
      // An engaged optional carries exactly the selected workers, even none, unlike nullopt.
      s.vinculos.emplace();
      s.vinculos->reserve(it->second.selecionados.size());
      for (const auto& t : it->second.selecionados) s.vinculos->push_back(t.chave);
    }
    pedido.push_back(std::move(s));
  }
  TSolicitacaoSaldoRecisorio solicitacao(sessao_, escolha);
  TArrRegRegistro registros;
  if (!solicitacao.MontarRegistros(pedido, registros)) {
    // A refusal by MontarRegistros is shown as information (Mostrar's default) under the SS
    // prefix; nothing is written.
    Mostrar(solicitacao.CodigoErro);
    return false;
  }
  if (solicitacao.GerarSolicitacao(registros)) {
    // Where the file went, so the user can find it to send it.
    UltimoCodigo = CodigoTela(Prefixo, "0485");
    TUtilitarios(sessao_, mensageiro_)
        .ExibirMensagem(UltimoCodigo, ui::TipoMensagem::Informacao, 0, {}, ui::BotaoOK,
                        {"de Solicitação de Saldo Rescisório \"" + solicitacao.Destino.string() + "\" gerado"},
                        ui::BotoesOK);
    return true;
  }
  if (solicitacao.CodigoErro.empty()) return false;  // the save was cancelled
  // The writer's failure, which the screen used to swallow.
  UltimoCodigo = CodigoTela(Prefixo, solicitacao.CodigoErro);
  TUtilitarios(sessao_, mensageiro_).ExibirMensagemSimples(UltimoCodigo, ContextoMensagem::Envelope);
  return false;
}

}  // namespace tuvo
