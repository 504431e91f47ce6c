/*
 * Writes small index editions straight into a test database. Each helper builds one INSERT per
 * row, with dates rendered by TUtilitarios::SQLData and numbers by SQLNumero, and passes the whole
 * list to Executar, which runs it in a single transaction. The pro-rata rows carry fixed
 * late-payment figures. The simplified rows carry the one index the test gives, in all six option
 * columns, for each month from the first competence to the last.
 */
#include "support/EdicaoTeste.h"

#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo::teste {

namespace {
std::string Data(TDataHora d) { return TUtilitarios::SQLData(d, true); }

// Runs the statements in one transaction (one write to the disk, not one each).
void Executar(TBancoTeste& db, const std::vector<std::string>& comandos) {
  TIbxUtils& s = db.Sessao();
  // If the caller already holds a transaction, the statements join it and the caller decides when
  // to commit; only a transaction opened here is confirmed here.
  const bool propria = !s.EmTransacao();
  if (propria) s.IniciarTransacao();
  for (const auto& c : comandos) s.ExecutarSQL(c);
  if (propria) s.ConfirmarTransacao();
}
}  // namespace

void InserirProrata(TBancoTeste& db, TDataHora edital, const std::vector<TDataHora>& recolhimentos) {
  std::vector<std::string> comandos;
  // One row per collection date, each with the same fixed figures 0.084, 0.088 and 0.090; an empty
  // list inserts nothing.
  for (TDataHora r : recolhimentos)
    comandos.push_back(
        "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES, "
        "IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES (" +
        Data(edital) + ", " + Data(r) + ", 0.084, 0.088, 0.090)");
  Executar(db, comandos);
}

void InserirSimplificado(TBancoTeste& db, TDataHora edital, TDataHora competencia, double indice) {
  // Passes the competence as both first and last, so exactly one row is written.
  InserirSimplificado(db, edital, competencia, competencia, indice);
}

void InserirSimplificado(TBancoTeste& db, TDataHora edital, TDataHora primeira, TDataHora ultima, double indice) {
  const std::string i = TUtilitarios::SQLNumero(indice);
  std::vector<std::string> comandos;
  // Steps one month at a time, so January to March gives three rows, and a first competence after
  // the last gives none.
  for (TDataHora competencia = primeira; competencia <= ultima; competencia = datas::IncrementarMes(competencia, 1))
    comandos.push_back(
        "INSERT INTO ZQMTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, "
        "IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, "
        "IN_JAM_OPCAO_MAIOR_0971) VALUES (" +
        Data(edital) + ", " + Data(competencia) + ", " + i + ", " + i + ", " + i + ", " + i + ", " + i + ", " + i +
        ")");
  Executar(db, comandos);
}

}  // namespace tuvo::teste
