// The field texts of the worker form (its cadastral and financial pages), as
// keyed: what the form and the command line hand to the worker flow and what
// the flow hands back to be shown. Dates "DD/MM/YYYY" (or DDMMYYYY), amounts
// "1.234,56" (or "1234.56"). The keys name the fields in flow answers and on
// the command line.
#pragma once

#include <string>

#include "base/Datas.h"

namespace tuvo {

class TTrabalhador;
class TRescisao;

struct TCamposTrabalhador {
  // Page 0.
  std::string pis, categoria, nome, sexo, grauInstrucao, cpf, cbo, ctps, serie;
  std::string nascimento, admissao, opcao;
  std::string movimentacao, dataMovimentacao, aviso, dataAviso, horas, saque, ddd, telefone;
  // Page 1.
  std::string dataDissidio, valorDissidio;
  std::string remuneracaoAnterior, remuneracaoRescisao, remuneracaoAviso;
  std::string pensao, valorPensao;  // "N", "P", "V" or empty
  std::string saldoTorvi;           // read-only: what the accounts give
  std::string saldoEmpresa;
  std::string agencia, banco, conta;
  std::string tipoTomador, inscricaoTomador;  // "0" (or empty) none, "1" CNPJ, "2" CEI

  bool operator==(const TCamposTrabalhador&) const = default;

  // The value of a field by its key (nullptr for an unknown key).
  std::string* Campo(const std::string& chave);
  // The page of a field (0 or 1).
  static int Pagina(const std::string& chave);
  // The field's caption on the form ("Admissão"); empty for an unknown key.
  static std::string Rotulo(const std::string& chave);
  // A name typed as the worker's name rule takes it: letters without accents
  // in upper case and blanks (TCamposEstabelecimento::AjustarDigitacao without
  // the digits, which a worker's name does not take).
  static std::string AjustarNome(const std::string& texto);

  // The loaded worker, its link and rescission as the form shows them: CTPS,
  // série, bank, agency and account with their fields' zeros (empty when 0),
  // telephone numbers empty when 0, the service taker's inscription with the
  // zeros of its type, the balance in the TORVI field when its origin is "C",
  // else in the employer's.
  static TCamposTrabalhador Do(TTrabalhador& trabalhador, const TRescisao& rescisao);

  // The fields into the worker, its link and the link's rescission (the
  // employer's key is the caller's). Texts are cut to their fields' lengths;
  // a digit field with other characters becomes a value its rule refuses.
  void Para(TTrabalhador& trabalhador, TRescisao& rescisao) const;

  // A date text: DataNula when empty (or only the mask's characters),
  // DataInvalida when it is not a date.
  static TDataHora Data(const std::string& texto);
  // An amount text: 0 when empty, -1 when it is not an amount.
  static double Valor(const std::string& texto);
  static std::string TextoData(TDataHora data);
  static std::string TextoValor(double valor);
};

}  // namespace tuvo
