// The guide file: the layout shared by the rescission file the closing writes and
// the processed-guides file the bank returns ("00" header, "10" employer guide,
// "40" worker, "42" worker amounts, ...). This reader fills the guide records
// from its lines: the closing reads back each record it writes, and the
// processed-guides import fills the guides it stores.
#pragma once

#include <string>
#include <string_view>

#include "base/Datas.h"
#include "files/Arquivo.h"

namespace tuvo {

class TGuiaEmpresa;
class TGuiaTrabalhador;

class TArqGuia : public TArquivo {
 public:
  explicit TArqGuia(TIbxUtils& sessao);
  ~TArqGuia() override;

  // ------------------------------------------------------------ the layout
  // Lines are the file's bytes; positions are 1-based. Amounts carry two implied
  // decimals, dates are "ddmmyyyy" unless told; a date field that holds no valid
  // day gives DataNula (the field checks are the validation's business).

  // The employer-level guide of a "10" with the file identifier and payment date
  // of the "00" header: the employer's inscription, name, address, telephone
  // (4 DDD + 8 number), SIMPLES, FPAS and CNAE; the bar-code line of the 44-digit
  // bar code at 217 (empty when it is not 44 digits); bank (261), branch (264),
  // settlement (269) and processing (277) dates, the two as "yyyymmdd". The
  // total is not in the record: it is set to 0. Texts are right-trimmed.
  static void PreencherGuiaEmpresa(TGuiaEmpresa& guia, std::string_view linha10, std::string_view linha00);
  // The worker part of a worker-level guide from a "40": employer and
  // contractor inscriptions, PIS, admission date, category, name, CTPS and
  // series (empty when zero), option, birth, movement and dissídio dates,
  // movement code, prior-notice indicator, and the four bases (remunerations at
  // 270 and 293, indemnified notice at 316, fine base at 339). The bar code is
  // the caller's: the line of the "10" above, which the "40" does not carry.
  static void PreencherTrabalhador(TGuiaTrabalhador& guia, std::string_view linha40);
  // The 20 amounts of a "42" (13 digits each from 54: per parcel deposit, JAM,
  // fine, contribution, fine on the contribution).
  static void PreencherValores(TGuiaTrabalhador& guia, std::string_view linha42);

  // The "00" header's file identifier (341, 30) and payment date (305).
  static std::string IdentificadorArquivo(std::string_view linha00);
  static TDataHora DataRecolhimento(std::string_view linha00);
  // The bar-code line of a "10" (its 44-digit bar code at 217 with the four
  // block check digits); empty when the field is not 44 digits.
  static std::string CodigoBarras(std::string_view linha10);
};

}  // namespace tuvo
