/*
 * Reads the edition's dates from the pro-rata index table in one aggregate query and derives the
 * payment window from them. Each static helper re-reads the table through Ler. When the table
 * holds no collection dates, the helpers fall back on the session's edition date.
 */
#include "domain/EdicaoIndices.h"

#include <cmath>

#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

bool TJanelaRecolhimento::Contem(TDataHora data) const {
  // A non-positive end or date means no date, so such a window or date never matches. The floor
  // drops the time of day, so only whole days are compared.
  if (!(inicio > 0) || !(fim > 0) || !(data > 0)) return false;
  const TDataHora d = std::floor(data);
  return d >= std::floor(inicio) && d <= std::floor(fim);
}

std::string TJanelaRecolhimento::Texto(bool curto) const {
  const std::string a = TUtilitarios::DataParaTexto(inicio > 0 ? inicio : DataNula);
  const std::string b = TUtilitarios::DataParaTexto(fim > 0 ? fim : DataNula);
  return curto ? a + " à " + b : "(entre " + a + " e " + b + ")";
}

TEdicaoIndices TEdicaoIndices::Ler(TIbxUtils& sessao) {
  auto r = sessao.ConsultarTabela(
      "SELECT MIN(DT_EDITAL_PRORATA) AS EDITAL, MIN(DT_RECOLHIMENTO_PRORATA) AS MENOR, "
      "MAX(DT_RECOLHIMENTO_PRORATA) AS MAIOR FROM ZQMTBT18_INDICE_PRORATA");
  TEdicaoIndices e;
  e.Edital = r->Campo("EDITAL").AsData();
  e.MenorRecolhimento = r->Campo("MENOR").AsData();
  e.MaiorRecolhimento = r->Campo("MAIOR").AsData();
  return e;
}

bool TEdicaoIndices::RegimeNovo() const {
  return MaiorRecolhimento > 0 && datas::DecodificarData(MaiorRecolhimento).dia > 19;
}

TJanelaRecolhimento TEdicaoIndices::Janela(TDataHora editalSemTabela) const {
  TJanelaRecolhimento j;
  if (Carregada()) {
    j.inicio = MenorRecolhimento;
    j.fim = MaiorRecolhimento;
  } else if (editalSemTabela > 0) {
    // Worked case: for an edition date in some month, the window starts at that month's 1st plus 9
    // days, which is the 10th. It ends at the next month's 1st plus 8 days, which is the 9th.
    const TDataHora mes = datas::InicioDoMes(editalSemTabela);
    j.inicio = mes + 9;
    j.fim = datas::IncrementarMes(mes, 1) + 8;
  }
  return j;
}

std::string TEdicaoIndices::FaixaProrata(TIbxUtils& sessao, bool curto) {
  return Ler(sessao).Janela(sessao.Datas().EditalProrata).Texto(curto);
}

bool TEdicaoIndices::ProrataAposDia19(TIbxUtils& sessao) { return Ler(sessao).RegimeNovo(); }

bool TEdicaoIndices::DentroFaixaProrata(TIbxUtils& sessao, TDataHora data) {
  return Ler(sessao).Janela(sessao.Datas().EditalProrata).Contem(data);
}

}  // namespace tuvo
