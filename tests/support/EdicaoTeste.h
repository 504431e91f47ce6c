// A small index edition written by a test: the collection dates of the pro-rata
// table (which fix the accepted payment dates) and simplified JAM indexes of
// chosen competences, with figures the test states, instead of a full sample
// edition.
#pragma once

#include <string>
#include <vector>

#include "base/Datas.h"
#include "support/BancoTeste.h"

namespace tuvo::teste {

// One ZQMTBT18_INDICE_PRORATA row per collection date of the edition month.
void InserirProrata(TBancoTeste& db, TDataHora edital, const std::vector<TDataHora>& recolhimentos);

// One ZQMTBT17_INDICE_SIMPLIFICADO row for the edition and competence (first day
// of the month) with the same JAM index in the six option columns.
void InserirSimplificado(TBancoTeste& db, TDataHora edital, TDataHora competencia, double indice);
// The same for every competence from the first to the last.
void InserirSimplificado(TBancoTeste& db, TDataHora edital, TDataHora primeira, TDataHora ultima, double indice);

}  // namespace tuvo::teste
