// The balance for rescission purposes of one worker account, on one page, from
// the values the balance-load consultation hands in.
#pragma once

#include <string>

#include "base/Datas.h"
#include "reports/Emissao.h"
#include "reports/Relatorio.h"

namespace tuvo {

class TContaSaldoTrabalhador;

struct TDadosSaldoTrabalhador {
  int tipoInscricao = 1;  // of the company: 1 CNPJ, 2 CEI
  std::string inscricao;
  std::string empresa;
  std::string numeroEmpresa;  // at the bank
  double saldo = 0;
  std::string numeroTrabalhador;  // at the bank
  std::string categoria;
  std::string admissao;  // as given
  std::string nome;
  std::string pis;
  std::string creditoJuros;  // as given

  // The values of a loaded account and its company's name.
  static TDadosSaldoTrabalhador De(const TContaSaldoTrabalhador& conta, const std::string& empresa);
};

class TRelSaldoTrabalhador {
 public:
  static constexpr const char* Titulo = "INFORMAÇÃO DE SALDO RECISÓRIO (LEI 8.036/90 - Art. 18)";

  // The page of the values; the company's inscription in the format of its
  // type (a CEI as a CEI).
  static TRelatorio Montar(const TDadosSaldoTrabalhador& dados, const TEmissao& emissao);
};

}  // namespace tuvo
