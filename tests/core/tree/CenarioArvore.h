// The rows of a small company tree for the tree, movement and command-line
// tests: the responsible, employers and links in every movement state, written
// straight into a test database copy with the domain tests' helpers.
#pragma once

#include <string>

#include "core/domain/Cenario.h"

namespace tuvo::teste {

// The payment date of the open movement the scenarios use (a Thursday).
inline const TDataHora kPagamento = D(15, 2, 2024);

inline void InserirResponsavel(TBancoTeste& db, const std::string& estado = "R") {
  InserirEmpresa(db, 1, CnpjA, estado, "ESCRITORIO RESPONSAVEL");
}

inline void GravarAbertura(TBancoTeste& db, TDataHora pagamento = kPagamento) {
  db.Executar("DELETE FROM ZQMTBG01_ABERTURA_RECOLHIMENTO");
  db.Executar(
      "INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES (1, " +
      std::to_string(CnpjA) + ", " + TChaveVinculo::SQLData(pagamento) + ")");
}

// A link that passes every participation check against kPagamento: rescinded on
// 05/02/2024, movement "I1", worked notice, a balance of 1000.00 declared by the
// employer and 1000.00 of rescission-month pay; the option date is the
// admission date given (so the full link validation passes too).
inline TVinculoTeste VinculoParticipavel(int estado = 0, TDataHora admissao = D(1, 2, 2010)) {
  TVinculoTeste v;
  v.opcao = admissao;
  v.movimento = D(5, 2, 2024);
  v.estado = estado;
  v.remuneracaoAnterior = 0;
  v.remuneracaoRescisao = 1000;
  v.saldo = 1000;
  v.origem = "E";
  return v;
}

inline void Atualizar(TBancoTeste& db, const std::string& tabela, const std::string& atribuicoes,
                      const TChaveVinculo& c) {
  db.Executar("UPDATE " + tabela + " SET " + atribuicoes + " WHERE " + c.Condicao());
}

// The simulation scenario (its amounts are worked out in SimulacaoTest): BETA
// COMERCIO with ANA (1313.60) and BRUNO (512.00), GAMA SERVICOS with CARLA
// (428.00), all marked, the movement open on kPagamento.
struct TCenarioSimulacao {
  TChaveVinculo ana = Chave(CnpjB, PisA, 1, D(1, 2, 2010));
  TChaveVinculo bruno = Chave(CnpjB, PisB, 1, D(1, 3, 2012));
  TChaveVinculo carla = Chave(CnpjC, PisC, 7, D(1, 4, 2014));

  void Inserir(TBancoTeste& db) const {
    InserirResponsavel(db);
    InserirEmpresa(db, 1, CnpjB, "E", "Beta Comercio");
    InserirEmpresa(db, 1, CnpjC, "E", "GAMA SERVICOS");
    InserirTrabalhador(db, PisA, "ANA LIMA");
    InserirTrabalhador(db, PisB, "BRUNO COSTA");
    InserirTrabalhador(db, PisC, "CARLA DIAS");
    TVinculoTeste a = VinculoParticipavel(1, ana.DataAdmissao());
    a.remuneracaoAnterior = 2000;
    a.remuneracaoRescisao = 500;
    a.saldo = 2500;
    InserirVinculo(db, ana, a);
    Atualizar(db, "ZQMTBG06_INFORMACAO_RESCISAO", "VR_AVISO_PREVIO = 300", ana);
    InserirVinculo(db, bruno, VinculoParticipavel(1, bruno.DataAdmissao()));
    InserirVinculo(db, carla, VinculoParticipavel(1, carla.DataAdmissao()));
    GravarAbertura(db);
  }
};

}  // namespace tuvo::teste
