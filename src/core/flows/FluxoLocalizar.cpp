/*
 * Turns a search text into a list of hits and then places the company tree on a chosen hit.
 * Localizar normalises the text, lets the key decide the target, loads companies or workers
 * through their domain classes with related loads off, and collects one TAchado per cursor row.
 * Posicionar is static and needs only the hit's key and the tree model.
 */
#include "flows/FluxoLocalizar.h"

#include "base/Texto.h"
#include "domain/Empresa.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"
#include "ui/Mensageiro.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

}  // namespace

TFluxoLocalizar::TFluxoLocalizar(TIbxUtils& sessao, ui::IMensageiro& mensageiro)
    : sessao_(sessao), mensageiro_(mensageiro) {}

std::vector<TAchado> TFluxoLocalizar::Localizar(AlvoLocalizar alvo, ChaveLocalizar chave, const std::string& texto) {
  TUtilitarios u(sessao_, mensageiro_);
  const std::string t = texto::MaiusculasAcentos(texto::Aparar(texto));
  if (t.empty()) {
    u.ExibirMensagemSimples("990405", ui::TipoMensagem::Informacao);
    return {};
  }
  // CNPJ and CEI always search companies and PIS always searches workers, so the alvo argument
  // only matters for a name search.
  if (chave == ChaveLocalizar::Cnpj || chave == ChaveLocalizar::Cei) alvo = AlvoLocalizar::Empresa;
  if (chave == ChaveLocalizar::Pis) alvo = AlvoLocalizar::Trabalhador;
  const bool numero = chave != ChaveLocalizar::Nome;
  // A numeric key keeps its value only when U::SoDigitos accepts the text and it has at most 14
  // characters; otherwise valor stays 0, both branches below are skipped and the search ends with
  // 990092.
  const int64_t valor = numero && U::SoDigitos(t) && t.size() <= 14 ? U::TextoParaInt64(t) : 0;

  std::vector<TAchado> achados;
  if (alvo == AlvoLocalizar::Empresa && (!numero || valor > 0)) {
    TEmpresa e(sessao_);
    e.CarregaRelacionados = false;
    // The inscription type passed with the number is 2 for a CEI key and 1 for a CNPJ key.
    const bool ok = numero ? e.CarregarAtiva(chave == ChaveLocalizar::Cei ? 2 : 1, valor) : e.CarregarPorNome(t);
    if (ok && e.TemRegistro())
      for (e.Primeiro(); !e.Fim(); e.Proximo())
        achados.push_back({AlvoLocalizar::Empresa, TChaveVinculo::Empresa(e.TipoInscricao, e.InscricaoNumero()),
                           texto::Aparar(e.RazaoSocial)});
  } else if (alvo == AlvoLocalizar::Trabalhador && (!numero || valor > 0)) {
    TTrabalhador w(sessao_);
    w.CarregaRelacionados = false;
    // The PIS is passed as the decimal text of the parsed number, so any leading zeros typed are
    // dropped.
    const bool ok = numero ? w.CarregarPorPis(std::to_string(valor)) : w.CarregarPorNome(t);
    if (ok && w.TemRegistro())
      for (w.Primeiro(); !w.Fim(); w.Proximo())
        achados.push_back({AlvoLocalizar::Trabalhador, w.Vinculo().Chave(), texto::Aparar(w.Nome)});
  }
  if (achados.empty()) u.ExibirMensagemSimples("990092", ui::TipoMensagem::Informacao);
  return achados;
}

TNoArvore TFluxoLocalizar::Posicionar(TArvore& arvore, const TAchado& a) {
  // A hit without an inscription type or number cannot name a node, so an empty node is returned
  // without moving the tree.
  if (a.chave.TipoInscricao <= 0 || a.chave.Inscricao == 0) return {};
  const bool achou = a.alvo == AlvoLocalizar::Empresa
                         ? arvore.PosicionarEmpresa(a.chave.TipoInscricao, a.chave.Inscricao)
                         : arvore.PosicionarVinculo(a.chave);
  // Atual() is read only after a positioning succeeds.
  return achou ? arvore.Atual().NoArvore : TNoArvore{};
}

}  // namespace tuvo
