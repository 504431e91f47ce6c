// Rows written straight into a test database copy for the domain tests: employers,
// workers, links with their rescission rows, accounts, complements and the other
// per-link rows, with valid identifiers to build them from.
#pragma once

#include <cstdint>
#include <string>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "support/BancoTeste.h"
#include "support/DatasTeste.h"

namespace tuvo::teste {

// Identifiers with valid check digits.
inline constexpr int64_t CnpjA = 11222333000181;
inline constexpr int64_t CnpjB = 98765432000198;
inline constexpr int64_t CnpjC = 44556677000186;
inline constexpr int64_t CeiA = 123456789010;
inline constexpr int64_t CeiB = 500000000002;
inline constexpr int64_t PisA = 20000000013;
inline constexpr int64_t PisB = 17000000013;
inline constexpr int64_t PisC = 10111111118;
inline const char* const CpfA = "12345678909";

// Writes one employer with fixed address and phone columns. The state letter and the name go
// through SQLTexto, the numbers are written as digits, and fpas fills NU_INSS.
inline void InserirEmpresa(TBancoTeste& db, int tipo, int64_t inscricao, const std::string& estado,
                           const std::string& nome = "EMPRESA TESTE", int fpas = 604, int simples = 1) {
  db.Executar(
      "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, NU_IBGE, NU_INSS, "
      "NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, IC_ESTADO_EMPRESA) "
      "VALUES (" +
      std::to_string(tipo) + ", " + std::to_string(inscricao) + ", " + std::to_string(simples) + ", 'DF', 111301, " +
      std::to_string(fpas) + ", " + TUtilitarios::SQLTexto(nome) +
      ", 'RUA UM 10', 'CENTRO', 70040010, 'BRASILIA', 61, 32345678, " + TUtilitarios::SQLTexto(estado) + ")");
}

// Takes its arguments in a different order from the constructor: the inscription type comes last
// and defaults to 1, so Chave(CnpjA, PisA, 1, d) equals TChaveVinculo(1, CnpjA, PisA, 1, d).
inline TChaveVinculo Chave(int64_t inscricao, int64_t pis, int categoria, TDataHora admissao, int tipo = 1) {
  return TChaveVinculo(tipo, inscricao, pis, categoria, admissao);
}

// Emits the five key values in the same order as ColunasChave, with the admission rendered by
// TChaveVinculo::SQLData.
inline std::string ValoresChave(const TChaveVinculo& c) {
  return std::to_string(c.TipoInscricao) + ", " + std::to_string(c.Inscricao) + ", " + std::to_string(c.Pis) + ", " +
         std::to_string(c.Categoria) + ", " + TChaveVinculo::SQLData(c.DataAdmissao());
}

// Must keep the column order that ValoresChave follows, because every insert helper joins the two.
inline const char* ColunasChave() {
  return "NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO";
}

// MATCHING (NU_PIS) makes a repeated call for the same PIS replace the row rather than add one.
// The ChaveVinculo test relies on this, since it calls it twice with PisA for its dated link and
// its undated one. The CPF is always written as NULL.
inline void InserirTrabalhador(TBancoTeste& db, int64_t pis, const std::string& nome = "JOSE DA SILVA",
                               TDataHora nascimento = D(10, 5, 1980)) {
  db.Executar(
      "UPDATE OR INSERT INTO ZQMTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS, "
      "IC_SEXO, DT_NASCIMENTO, NU_INSCRICAO_CPF, NU_DDD_CELULAR, NU_TEL_CELULAR) VALUES (" +
      std::to_string(pis) + ", 7, " + TUtilitarios::SQLTexto(nome) + ", '1234567', '12345', 1, " +
      TChaveVinculo::SQLData(nascimento) + ", NULL, 0, 0) MATCHING (NU_PIS)");
}

// A link of category 1 (or the given one) that passes every rule with the rows
// the helpers write, and its rescission row.
struct TVinculoTeste {
  // InserirVinculo writes the first nine fields into the link row and the last four into its
  // rescission row.
  std::string movimentacao = "I1";
  std::string saque = "01";
  std::string cbo = "252105";
  TDataHora opcao = D(1, 2, 2010);
  TDataHora movimento = D(15, 3, 2024);
  int aviso = 1;
  int estado = 0;
  std::string validacao = "N";
  double remuneracaoAnterior = 3000;
  double remuneracaoRescisao = 1500;
  double saldo = 0;
  std::string origem = "N";
};

// Beyond v, the link row gets fixed values: 44 weekly hours and 'N' for vacancy replacement and
// for the loan flag.
inline void InserirVinculo(TBancoTeste& db, const TChaveVinculo& c, const TVinculoTeste& v = {}) {
  db.Executar(std::string("INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (") + ColunasChave() +
              ", CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, IC_AVISO_PREVIO, IC_REPOSICAO_VAGAS, "
              "QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO, "
              "IC_CONSIGNADO) VALUES (" +
              ValoresChave(c) + ", " + TUtilitarios::SQLTexto(v.movimentacao) + ", " + TUtilitarios::SQLTexto(v.cbo) +
              ", " + TUtilitarios::SQLTexto(v.saque) + ", " + TChaveVinculo::SQLData(v.opcao) + ", " +
              std::to_string(v.aviso) + ", 'N', 44, " + std::to_string(v.estado) + ", " +
              TChaveVinculo::SQLData(v.movimento) + ", " + TUtilitarios::SQLTexto(v.validacao) + ", 'N')");
  // The money fields from v go through SQLValor. The dissídio, the notice amount and the pension
  // amount are fixed at 0, and the pension type is 'N'.
  db.Executar(std::string("INSERT INTO ZQMTBG06_INFORMACAO_RESCISAO (") + ColunasChave() +
              ", VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
              "IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) VALUES (" +
              ValoresChave(c) + ", 0, " + TUtilitarios::SQLValor(v.remuneracaoAnterior) + ", " +
              TUtilitarios::SQLValor(v.remuneracaoRescisao) + ", 0, 'N', 0, " + TUtilitarios::SQLTexto(v.origem) +
              ", " + TUtilitarios::SQLValor(v.saldo) + ")");
}

// One account of the link at the bank.
inline void InserirConta(TBancoTeste& db, const TChaveVinculo& c, int64_t numeroTorvi, double saldo,
                         int situacaoPis = 1, int situacaoConta = 0) {
  // Each account gets the name "JOSE DA SILVA" and company number 777, so only numeroTorvi tells
  // apart two accounts of one link. ConfirmarTest renames one of them afterwards to give the link
  // two names.
  db.Executar(std::string("INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (") + ColunasChave() +
              ", NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_EMPRESA_TORVI, NU_SITUACAO_CONTA_EMPREGADO, "
              "NU_SITUACAO_CONTA_EMPRESA, NU_SITUACAO_PIS, AA_MAIOR_COMPETENCIA, MM_MAIOR_COMPETENCIA, "
              "VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO, DT_CREDITO_JUROS) VALUES (" +
              ValoresChave(c) + ", 'JOSE DA SILVA', " + std::to_string(numeroTorvi) + ", 777, " +
              std::to_string(situacaoConta) + ", 0, " + std::to_string(situacaoPis) + ", 2024, 2, " +
              TUtilitarios::SQLValor(saldo) + ", '2024-03-01', '2024-02-10')");
}

// The complement number, remuneration and deposit are fixed at 43, 1000 and 80, and only the
// competence year and month vary.
inline void InserirComplemento(TBancoTeste& db, const TChaveVinculo& c, int ano, int mes) {
  db.Executar(std::string("INSERT INTO ZQMTBG07_COMPLEMENTO_SALDO (") + ColunasChave() +
              ", NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) VALUES (" +
              ValoresChave(c) + ", 43, " + std::to_string(ano) + ", " + std::to_string(mes) + ", 1000, 80)");
}

// The other rows that hang on a link: a cadastral change, a loan contract and
// the vacancy data.
inline void InserirDependentes(TBancoTeste& db, const TChaveVinculo& c) {
  // A pending name change of type 406 with bank numbers 777 and 888, the same values the
  // AlteracaoCadastral helpers use by default.
  db.Executar(std::string("INSERT INTO ZQMTBG05_ALTERACAO_CADASTRAL (") + ColunasChave() +
              ", NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, NU_EMPRESA_TORVI_ALT_CADASTRAL, "
              "NU_EMPREGADO_TORVI_ALT_CDSTL) VALUES (" +
              ValoresChave(c) + ", 406, 'JOSE SILVA', 'N', 777, 888)");
  db.Executar(std::string("INSERT INTO ZQMTBG22_EMPREGADO_CNSGTRA (") + ColunasChave() +
              ", CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO) VALUES (" + ValoresChave(c) +
              ", '00001', 'C-1', '2023-01-10')");
  db.Executar(std::string("INSERT INTO ZQMTBG30_REPOSICAO_VAGA (") + ColunasChave() +
              ", NU_REPOSICAO_VAGA, IC_VAGA_PNE, IC_APP_EN_TORVI, NU_DDD_TEL_RCTDOR, NU_TEL_RCTDOR, CO_CBO_REPOSICAO, "
              "END_EMAIL) VALUES (" +
              ValoresChave(c) + ", 1, 'N', 'S', 61, 32345678, '252105', 'RH@EMPRESA.COM')");
}

// Rows of a table that belong to the link.
inline int ContarDoVinculo(TBancoTeste& db, const std::string& tabela, const TChaveVinculo& c) {
  // Uses the key's own WHERE fragment, which finds a link with or without an admission date.
  return db.Contar(tabela + " WHERE " + c.Condicao());
}

// A text column of the single row a query returns.
inline std::string Texto(TBancoTeste& db, const std::string& sql, const std::string& coluna) {
  // A query with no rows yields a marker text instead of a column value, so an empty result can be
  // told apart from an empty column.
  auto r = db.Sessao().AbrirConsulta(sql);
  return r->Vazio() ? std::string("<nenhuma linha>") : r->Campo(coluna).AsString();
}

}  // namespace tuvo::teste
