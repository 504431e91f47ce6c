#include "domain/ChaveVinculo.h"

#include "persistence/Utilitarios.h"

namespace tuvo {

std::string TChaveVinculo::SQLData(TDataHora data) {
  return TUtilitarios::SQLData(DataInformada(data) ? data : DataNula, true);
}

std::string TChaveVinculo::CondicaoData(const std::string& coluna, TDataHora data) {
  if (!DataInformada(data)) return coluna + " IS NULL";
  return coluna + " = " + SQLData(data);
}

std::string TChaveVinculo::Condicao(const std::string& p) const {
  return p + "NU_TIPO_INSO_EMPRA = " + std::to_string(TipoInscricao) + " AND " + p +
         "NU_INSCRICAO = " + std::to_string(Inscricao) + " AND " + p + "NU_PIS = " + std::to_string(Pis) + " AND " + p +
         "NU_CATEGORIA = " + std::to_string(Categoria) + " AND " +
         CondicaoData(p + "DT_ADMISSAO_VINCULO", DataAdmissao);
}

std::string TChaveVinculo::Juncao(const std::string& a, const std::string& b) {
  return a + ".NU_TIPO_INSO_EMPRA = " + b + ".NU_TIPO_INSO_EMPRA AND " + a + ".NU_INSCRICAO = " + b +
         ".NU_INSCRICAO AND " + a + ".NU_PIS = " + b + ".NU_PIS AND " + a + ".NU_CATEGORIA = " + b +
         ".NU_CATEGORIA AND " + a + ".DT_ADMISSAO_VINCULO IS NOT DISTINCT FROM " + b + ".DT_ADMISSAO_VINCULO";
}

}  // namespace tuvo
