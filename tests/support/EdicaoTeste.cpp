#include "support/EdicaoTeste.h"

#include "persistence/Utilitarios.h"

namespace tuvo::teste {

namespace {
std::string Data(TDataHora d) { return TUtilitarios::SQLData(d, true); }
}  // namespace

void InserirProrata(TBancoTeste& db, TDataHora edital, const std::vector<TDataHora>& recolhimentos) {
  for (TDataHora r : recolhimentos)
    db.Executar(
        "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES, "
        "IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES (" +
        Data(edital) + ", " + Data(r) + ", 0.084, 0.088, 0.090)");
}

void InserirSimplificado(TBancoTeste& db, TDataHora edital, TDataHora competencia, double indice) {
  const std::string i = TUtilitarios::SQLNumero(indice);
  db.Executar(
      "INSERT INTO ZQMTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, "
      "IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, "
      "IN_JAM_OPCAO_MAIOR_0971) VALUES (" +
      Data(edital) + ", " + Data(competencia) + ", " + i + ", " + i + ", " + i + ", " + i + ", " + i + ", " + i + ")");
}

}  // namespace tuvo::teste
