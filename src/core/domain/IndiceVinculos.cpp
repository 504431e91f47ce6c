/*
 * Fills in-memory sets and maps from the stored tables once (CarregarArmazenados) and from the
 * file as it is read (AcrescentarAdmissaoArquivo), then answers the link rules by lookup instead
 * of a query each. Employers are keyed by one 64-bit number combining type and inscription; links,
 * their dependents and their competences by TChaveVinculo. The Registrar methods add only to the
 * existence sets; the earliest-admission maps, dependents and competences change only through
 * loading and the file.
 */
#include "domain/IndiceVinculos.h"

#include <cmath>

#include "base/Texto.h"
#include "persistence/IbxUtils.h"

namespace tuvo {

namespace {

int64_t ChaveEmpresa(int tipo, int64_t inscricao) {
  // Inscriptions below 10^15 keep the types apart: type 2 with inscription 123 gives
  // 2000000000000123.
  return static_cast<int64_t>(tipo) * 1000000000000000LL + inscricao;
}

const char* const kColunasChave = "NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO";

}  // namespace

void TIndiceVinculos::CarregarArmazenados(TIbxUtils& s) {
  auto chaveDaLinha = [](TResultado& r) { return TChaveVinculo::DaLinha(r); };

  auto e = s.AbrirConsulta("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA FROM ZQMTBG02_EMPRESA");
  // Set from any row in any state, while empresas_ below receives only states "E" and "A".
  existemEmpresas_ = !e->Vazio();
  for (e->Primeiro(); !e->Fim(); e->Proximo()) {
    // Trimmed before comparing, so a padded state code still matches.
    const std::string estado = texto::Aparar(e->Campo("IC_ESTADO_EMPRESA").AsString());
    if (estado == "E" || estado == "A")
      empresas_.insert(ChaveEmpresa(e->Campo("NU_TIPO_INSO_EMPRA").AsInteger(), e->Campo("NU_INSCRICAO").AsInt64()));
  }

  auto t = s.AbrirConsulta("SELECT NU_PIS FROM ZQMTBG03_EMPREGADO");
  for (t->Primeiro(); !t->Fim(); t->Proximo()) trabalhadores_.insert(t->Campo("NU_PIS").AsInt64());

  // This query runs after the workers' one because the loop below looks each PIS up in
  // trabalhadores_.
  auto v = s.AbrirConsulta(std::string("SELECT ") + kColunasChave + " FROM ZQMTBG04_VINCULO_EMPREGATICIO");
  for (v->Primeiro(); !v->Fim(); v->Proximo()) {
    const TChaveVinculo c = chaveDaLinha(*v);
    // Every link enters vinculos_; only the earliest-admission map is filtered.
    vinculos_.insert(c);
    // The rule counts only links whose worker row exists, and a NULL date never
    // compares.
    if (!trabalhadores_.count(c.Pis) || v->Campo("DT_ADMISSAO_VINCULO").IsNull()) continue;
    auto [it, novo] = menorAdmissaoArmazenada_.emplace(c.Pis, c.DataAdmissao());
    // emplace keeps the first date seen; a later, earlier date replaces it, so the map ends with
    // the minimum per PIS.
    if (!novo && c.DataAdmissao() < it->second) it->second = c.DataAdmissao();
  }

  for (const char* tabela : {"ZQMTBG22_EMPREGADO_CNSGTRA", "ZQMTBG30_REPOSICAO_VAGA"}) {
    // DISTINCT gives one key per link even when it has many loan or vacancy rows.
    auto d = s.AbrirConsulta(std::string("SELECT DISTINCT ") + kColunasChave + " FROM " + tabela);
    for (d->Primeiro(); !d->Fim(); d->Proximo()) dependentes_.insert(chaveDaLinha(*d));
  }

  auto c = s.AbrirConsulta(std::string("SELECT ") + kColunasChave +
                           ", AA_COMPETENCIA, MM_COMPETENCIA FROM ZQMTBG07_COMPLEMENTO_SALDO");
  // operator[] creates the list on a link's first competence; pairs arrive in query order, with no
  // ORDER BY.
  for (c->Primeiro(); !c->Fim(); c->Proximo())
    competencias_[chaveDaLinha(*c)].emplace_back(c->Campo("AA_COMPETENCIA").AsInteger(),
                                                 c->Campo("MM_COMPETENCIA").AsInteger());
  // Set only after all six queries; an exception midway leaves it false.
  armazenados_ = true;
}

void TIndiceVinculos::AcrescentarAdmissaoArquivo(int64_t pis, TDataHora admissao) {
  // Marked even when the date is dropped, so Arquivo() reports that the file was seen.
  arquivo_ = true;
  if (!TChaveVinculo::DataInformada(admissao)) return;
  auto [it, novo] = menorAdmissaoArquivo_.emplace(pis, admissao);
  // Keeps the earliest date per PIS, as for stored admissions.
  if (!novo && admissao < it->second) it->second = admissao;
}

bool TIndiceVinculos::ExisteVinculo(const TChaveVinculo& chave) const { return vinculos_.count(chave) != 0; }

bool TIndiceVinculos::ExisteTrabalhador(int64_t pis) const { return trabalhadores_.count(pis) != 0; }

bool TIndiceVinculos::ExisteEmpresa(int tipo, int64_t inscricao) const {
  return empresas_.count(ChaveEmpresa(tipo, inscricao)) != 0;
}

bool TIndiceVinculos::TemDependentes(const TChaveVinculo& chave) const { return dependentes_.count(chave) != 0; }

void TIndiceVinculos::RegistrarEmpresa(int tipo, int64_t inscricao) {
  empresas_.insert(ChaveEmpresa(tipo, inscricao));
  existemEmpresas_ = true;
}

void TIndiceVinculos::RegistrarVinculo(const TChaveVinculo& chave) { vinculos_.insert(chave); }

void TIndiceVinculos::RegistrarTrabalhador(int64_t pis) { trabalhadores_.insert(pis); }

bool TIndiceVinculos::AdmissaoArmazenadaAntes(int64_t pis, TDataHora data) const {
  auto it = menorAdmissaoArmazenada_.find(pis);
  // The rule compares whole days: the column is a date, the birth date is
  // written as one.
  return it != menorAdmissaoArmazenada_.end() && TChaveVinculo::DataInformada(data) &&
         std::floor(it->second) < std::floor(data);
}

bool TIndiceVinculos::AdmissaoArquivoAntes(int64_t pis, TDataHora data) const {
  auto it = menorAdmissaoArquivo_.find(pis);
  // Compares the full values, without rounding to whole days.
  return it != menorAdmissaoArquivo_.end() && it->second < data;
}

const std::vector<std::pair<int, int>>* TIndiceVinculos::CompetenciasArmazenadas(const TChaveVinculo& chave) const {
  auto it = competencias_.find(chave);
  // A pointer into the index's own map, valid while the index lives.
  return it == competencias_.end() ? nullptr : &it->second;
}

}  // namespace tuvo
