/*
 * Holds the business-day calendar as a sorted vector of whole day numbers, which the constructor
 * fills once from ZQMTBT15_DIA_UTIL, and answers every membership question by binary search over
 * it. The adjusting and due-date methods build on the bounded scans of DiaUtilAnterior and
 * DiaUtilPosterior. The edition-month and pro-rata rules either read TEdicaoIndices or work from
 * the date alone.
 */
#include "calculation/DiaUtil.h"

#include <algorithm>
#include <cmath>

#include "domain/EdicaoIndices.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

// floor drops the time of day, so 45000.75 becomes day 45000 and a date with a time matches the
// stored date.
long long DiaInteiro(TDataHora d) { return static_cast<long long>(std::floor(d)); }

TDataHora PrimeiroDia(int ano, int mes) { return datas::CodificarData(ano, mes, 1); }

}  // namespace

TDiaUtil::TDiaUtil(TIbxUtils& sessao, bool carregar) : TNegocio(sessao) {
  Inicializar();
  if (!carregar) return;
  // The calendar changes with the reference tables only: kept by the session.
  DefinirDados(Sessao().ConsultarTabela(SelectCompleto()));
  if (!Dados().Vazio()) CarregarCampos();
  auto& r = Dados();
  dias_.reserve(static_cast<size_t>(r.QuantidadeRegistros()));
  // Rows with a NULL date are skipped rather than counted as day 0.
  for (r.Primeiro(); !r.Fim(); r.Proximo())
    if (!r.Campo("DATA").IsNull()) dias_.push_back(DiaInteiro(r.Campo("DATA").AsData()));
  // Rewinds the result so that later readers of Dados() start at its first row.
  r.Primeiro();
  // Contem's binary search needs ascending order, and a date stored twice is kept once after the
  // sort.
  std::sort(dias_.begin(), dias_.end());
  dias_.erase(std::unique(dias_.begin(), dias_.end()), dias_.end());
  carregado_ = true;
}

TDiaUtil::~TDiaUtil() = default;

void TDiaUtil::Inicializar() {
  CodigoErro.clear();
  SelectCampos = "SELECT DT_UTIL AS DATA";
  SelectTabelas = "FROM ZQMTBT15_DIA_UTIL";
}

bool TDiaUtil::Contem(long long dia) const { return std::binary_search(dias_.begin(), dias_.end(), dia); }

TDataHora TDiaUtil::DiaUtilAnterior(TDataHora d) const {
  const long long base = DiaInteiro(d);
  for (int i = 0; i <= 7; ++i)
    if (Contem(base - i)) return static_cast<TDataHora>(base - i);
  return 0;
}

TDataHora TDiaUtil::DiaUtilPosterior(TDataHora d) const {
  const long long base = DiaInteiro(d);
  for (int i = 0; i <= 7; ++i)
    if (Contem(base + i)) return static_cast<TDataHora>(base + i);
  return 0;
}

TDataHora TDiaUtil::AjustarDiaUtil(bool proximo, TDataHora d) const {
  const TDataHora r = proximo ? DiaUtilPosterior(d) : DiaUtilAnterior(d);
  return r == 0 ? d : r;
}

TDataHora TDiaUtil::VencimentoRegular(TDataHora d) const {
  // For d = 15/03, InicioDoMes gives 01/03, IncrementarMes gives 01/04 and +6 gives 07/04, which
  // is then moved back by up to seven days when it is not a business day.
  return AjustarDiaUtil(false, datas::IncrementarMes(datas::InicioDoMes(d), 1) + 6);
}

bool TDiaUtil::EhDiaUtil(TDataHora d) {
  // A date at or before DataNula is never a business day on this path, whatever the table holds.
  if (carregado_) return d > DataNula && Contem(DiaInteiro(d));
  return TUtilitarios(Sessao()).EhDiaUtil(d);
}

bool TDiaUtil::RegimeProrataNovo() { return TEdicaoIndices::Ler(Sessao()).RegimeNovo(); }

bool TDiaUtil::RegimeProrataNovo(TDataHora maiorRecolhimento) {
  // The 20th or later means the new regime: a latest collection on 20/05 gives true, one on 19/05
  // gives false.
  return maiorRecolhimento > DataNula && datas::DecodificarData(maiorRecolhimento).dia > 19;
}

bool TDiaUtil::PagamentoNaJanelaDoEdital(TDataHora x) {
  return TEdicaoIndices::Ler(Sessao()).Janela(Sessao().Datas().EditalProrata).Contem(x);
}

TDataHora TDiaUtil::MesEditalDoPagamento(TDataHora p) { return MesEditalDoPagamento(p, RegimeProrataNovo()); }

TDataHora TDiaUtil::MesEditalDoPagamento(TDataHora p, bool regimeNovo) {
  const TDataCivil c = datas::DecodificarData(p);
  const TDataHora mesDoPagamento = PrimeiroDia(c.ano, c.mes);
  const TDataHora mesAnterior = datas::IncrementarMes(mesDoPagamento, -1);
  if (regimeNovo) {
    // Under the new regime, 25/05/2024 gives May 2024, 10/05/2024 gives April 2024 and anything
    // before 21/04/2024 gives March 2024; under the old one, 09/06 gives May.
    if (DiaInteiro(p) < DiaInteiro(datas::CodificarData(2024, 4, 21))) return PrimeiroDia(2024, 3);
    return c.dia >= 21 ? mesDoPagamento : mesAnterior;
  }
  return c.dia >= 10 ? mesDoPagamento : mesAnterior;
}

}  // namespace tuvo
