// Payroll files for the import tests: a small valid file from the generator,
// edited line by line into the case a test needs, a small index edition of
// March 2024 (collection dates and JAM indexes) and the import with the
// inconsistencies it stored.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/Datas.h"
#include "support/BancoTeste.h"

namespace tuvo::teste {

// The edition month of the scenario.
TDataHora EditalFolha();

// The edition of March 2024: one collection date per business day from
// 11/03/2024 to 09/04/2024 and a JAM index of 0.1 for every competence from
// 01/2010 to 03/2024.
void PrepararEdicaoFolha(TBancoTeste& db);

// A valid file of the generator for the edition (payment date 22/03/2024).
std::vector<std::string> FolhaBase(int empresas = 2, int trabalhadores = 4, uint64_t semente = 1,
                                   bool complementos = false);

// The line with the text written from the 1-based position (Windows-1252 bytes).
std::string Trocar(std::string linha, int posicao, const std::string& texto);

// A complement record ("43"+numero-1) of the worker record: its key, a zero
// contractor and the pairs (competence YYYYMM, value) from the first.
std::string Complemento(const std::string& linha40, int numero,
                        const std::vector<std::pair<std::string, double>>& pares);

struct TInconsistenciaLida {
  int numero = 0;
  int linha = 0;
  std::string registro;
  std::string conteudo;  // right-trimmed
  bool operator==(const TInconsistenciaLida&) const = default;
};

// Writes the lines (CR LF) to a file of the test's folder.
std::string GravarFolha(const std::vector<std::string>& linhas, const std::string& nome = "TUVO.re");

// Imports the lines; answers the stored inconsistencies of kind 1 in recording
// order.
std::vector<TInconsistenciaLida> ImportarFolha(TBancoTeste& db, const std::vector<std::string>& linhas,
                                               bool* importou = nullptr);
std::vector<TInconsistenciaLida> InconsistenciasFolha(TBancoTeste& db);

// "number@line" of each, for readable comparisons.
std::vector<std::string> Codigos(const std::vector<TInconsistenciaLida>& lidas);

}  // namespace tuvo::teste
