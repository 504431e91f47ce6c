// What the calculation engine reads about one employment link: the link key, the
// link's dates and codes, its rescission data, its employer's FPAS and SIMPLES
// codes and the movement's payment date. Each field is a plain copy of the
// column it names, so filling one from the loaded business objects is a field
// copy. The engine itself reads only the index tables and the worker's accounts.
#pragma once

#include <cstdint>
#include <string>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"

namespace tuvo {

struct TEntradaCalculo {
  TChaveVinculo chave;  // also gives the category and the inscription type the rules read

  // Payment date of the open movement (DT_PAGAMENTO of ZQMTBG01_ABERTURA_RECOLHIMENTO).
  TDataHora dataPagamento = DataNula;

  // Link (ZQMTBG04_VINCULO_EMPREGATICIO).
  TDataHora dataMovimentacao = DataNula;  // DT_MOVIMENTACAO_VINCULO: the rescission date
  TDataHora dataOpcao = DataNula;         // DT_OPCAO
  std::string codigoMovimentacao;         // CO_MOVIMENTACAO as stored (trimmed and upper-cased when read)
  int avisoPrevio = 0;                    // IC_AVISO_PREVIO: 1 worked, 2 indemnified, 3 absence/dismissal

  // Rescission (ZQMTBG06_INFORMACAO_RESCISAO).
  TDataHora dataDissidio = DataNula;  // DT_DISSIDIO (DataNula or 0: none)
  double valorDissidio = 0;           // VR_DISSIDIO
  double remuneracaoAnterior = 0;     // VR_REMUNERACAO_ANTERIOR_RSCSO: base of parcel 406
  double remuneracaoRescisao = 0;     // VR_REMUNERACAO_RESCISAO: base of parcel 407
  double valorAvisoPrevio = 0;        // VR_AVISO_PREVIO: base of parcel 408
  double saldoRescisorio = 0;         // VR_SALDO_RESCISORIO
  std::string origemSaldo = "N";      // IC_ORIGEM_SALDO_RESCISORIO: "C" loaded from the bank, "E", "N"
  double depositoComplementos = 0;    // VR_DEPOSITO_CMPLO_SALDO (NULL reads as 0)

  // Employer (ZQMTBG02_EMPRESA).
  int fpas = 0;     // NU_INSS read as an integer
  int simples = 0;  // NU_SIMPLES

  // Names written on the inconsistency a missing index leaves (optional).
  std::string tipoInscricaoResponsavel;
  std::string inscricaoResponsavel;
  std::string razaoSocialResponsavel;
  std::string razaoSocialEmpresa;
  std::string nomeEmpregado;
};

}  // namespace tuvo
