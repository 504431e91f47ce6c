/*
 * Reads employers and their worker links in one joined query, groups the rows per employer, picks
 * the responsible, and adds nodes to the view inside one batch so sorting happens once at its end.
 * Icons come from each link's movement state and, for an employer, from the states of all its
 * links.
 */
#include "CarregadorArvore.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Texto.h"
#include "persistence/IbxUtils.h"
#include "tree/IconeArvore.h"

namespace tuvo::gui {

namespace {

struct TVinculoLido {
  std::string nome;
  TChaveNo chave;
  int estado = 0;
};

struct TEmpresaLida {
  std::string nome;
  TChaveNo chave;
  std::vector<TVinculoLido> vinculos;
};

// 1 when a link is marked; else 2 when the employer has links and none is out of
// a movement; else 0.
int EstadoEmpresa(const std::vector<TVinculoLido>& vinculos) {
  // Examples: states {0,1} give 1, {2,3} give 2, {0,2} give 0, and no links give 0.
  bool algumZero = false;
  for (const auto& v : vinculos) {
    if (v.estado == 1) return 1;
    if (v.estado == 0) algumZero = true;
  }
  return !vinculos.empty() && !algumZero ? 2 : 0;
}

}  // namespace

bool TCarregadorArvore::Montar(TIbxUtils& sessao, IVisaoArvore& visao) {
  visao.Limpar();
  auto r = sessao.AbrirConsulta(
      "SELECT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, EMP.NO_RAZAO_SOCIAL, EMP.IC_ESTADO_EMPRESA, "
      "COALESCE(VINC.NU_PIS, 0) AS NU_PIS, TRAB.NO_EMPREGADO, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, "
      "COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) AS IC_ESTADO_MOVIMENTO "
      "FROM ZQMTBG02_EMPRESA EMP "
      "LEFT JOIN ZQMTBG04_VINCULO_EMPREGATICIO VINC ON VINC.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA "
      "AND VINC.NU_INSCRICAO = EMP.NU_INSCRICAO "
      "LEFT JOIN ZQMTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = VINC.NU_PIS "
      "ORDER BY EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, TRAB.NO_EMPREGADO");

  // Employers in first-seen order, which follows the query's order by name; indice maps
  // (inscription type, inscription) to their slot so each appears once.
  std::vector<TEmpresaLida> empresas;
  std::map<std::pair<int, int64_t>, size_t> indice;
  const TEmpresaLida* responsavel = nullptr;
  std::optional<TEmpresaLida> somenteResponsavel;
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    const std::string estado = texto::Aparar(r->Campo("IC_ESTADO_EMPRESA").AsString());
    TChaveNo chave;
    chave.tipoNo = estado;
    chave.tipoInscricao = static_cast<int16_t>(r->Campo("NU_TIPO_INSO_EMPRA").AsInteger());
    chave.inscricao = r->Campo("NU_INSCRICAO").AsInt64();
    const std::string nome = texto::Aparar(r->Campo("NO_RAZAO_SOCIAL").AsString());
    // Only the first 'R' row becomes the responsible, and it is not added as an employer.
    if (estado == "R") {
      if (!somenteResponsavel) somenteResponsavel = TEmpresaLida{nome, chave, {}};
      continue;
    }
    // Rows with any state other than 'A' or 'E' add no node.
    if (estado != "A" && estado != "E") continue;
    const auto k = std::make_pair(static_cast<int>(chave.tipoInscricao), chave.inscricao);
    auto it = indice.find(k);
    if (it == indice.end()) {
      it = indice.emplace(k, empresas.size()).first;
      empresas.push_back(TEmpresaLida{nome, chave, {}});
    }
    const int64_t pis = r->Campo("NU_PIS").AsInt64();
    // An employer without links still gets one row from the left join, with NU_PIS turned into 0
    // by COALESCE; it is added but gets no link.
    if (pis <= 0) continue;
    TVinculoLido v;
    v.nome = texto::Aparar(r->Campo("NO_EMPREGADO").AsString());
    const auto admissao = r->Campo("DT_ADMISSAO_VINCULO");
    // Links use node type 'F' and the employer's inscription plus PIS, category and admission
    // date; a null admission becomes DataNula.
    v.chave = TChaveNo{std::string(1, 'F'), chave.tipoInscricao, chave.inscricao, pis,
                       static_cast<int16_t>(r->Campo("NU_CATEGORIA").AsInteger()),
                       admissao.IsNull() ? DataNula : admissao.AsData()};
    v.estado = r->Campo("IC_ESTADO_MOVIMENTO").AsInteger();
    empresas[it->second].vinculos.push_back(std::move(v));
  }
  if (somenteResponsavel) {
    responsavel = &*somenteResponsavel;
  } else {
    // With no 'R' row the first 'A' employer is the responsible and is also listed under itself as
    // an employer. The pointer into empresas holds because the vector no longer changes.
    for (const auto& e : empresas)
      if (e.chave.tipoNo == "A") {
        responsavel = &e;
        break;
      }
  }
  if (!responsavel) return false;

  visao.IniciarAtualizacao();
  try {
    const TNoArvore raiz = visao.Adicionar({}, responsavel->nome, responsavel->chave, icone::Responsavel);
    for (const auto& e : empresas) {
      const TNoArvore no = visao.Adicionar(raiz, e.nome, e.chave, IconeEmpresa(EstadoEmpresa(e.vinculos)));
      for (const auto& v : e.vinculos) visao.Adicionar(no, v.nome, v.chave, IconeTrabalhador(v.estado));
    }
    visao.TerminarAtualizacao();
    visao.Expandir(raiz);
  } catch (...) {
    visao.TerminarAtualizacao();
    visao.Limpar();
    throw;
  }
  return true;
}

}  // namespace tuvo::gui
