// The link key: the five values that identify an employment link in every table
// that refers to one, and the SQL that addresses those rows. An absent admission
// date is stored as NULL, so key conditions match it with IS NULL and joins with
// IS NOT DISTINCT FROM; a plain "=" would never find such a link.
#pragma once

#include <cstdint>
#include <string>

#include "base/Datas.h"

namespace tuvo {

struct TChaveVinculo {
  int TipoInscricao = 0;
  int64_t Inscricao = 0;
  int64_t Pis = 0;
  int Categoria = 0;
  TDataHora DataAdmissao = 0;

  // "<p>NU_TIPO_INSO_EMPRA = 1 AND <p>NU_INSCRICAO = ... AND <p>DT_ADMISSAO_VINCULO = 'yyyy-mm-dd'"
  // (with "IS NULL" for an absent date); the prefix is a table alias and its dot.
  std::string Condicao(const std::string& prefixo = {}) const;

  // The five columns of two aliases equal ("A.NU_PIS = B.NU_PIS AND ...").
  static std::string Juncao(const std::string& a, const std::string& b);

  // "<coluna> = 'yyyy-mm-dd'", or "<coluna> IS NULL" for an absent date.
  static std::string CondicaoData(const std::string& coluna, TDataHora data);

  // A date field holds a day when it is after 30/12/1899: business objects read
  // a NULL column as 0, screens and files put DataNula, conversions DataInvalida.
  static bool DataInformada(TDataHora data) { return data > 0; }

  // The date as a quoted 'yyyy-mm-dd', or NULL when it holds no day: a NULL read
  // back as 0 is written back as NULL, never as 30/12/1899.
  static std::string SQLData(TDataHora data);

  bool operator==(const TChaveVinculo&) const = default;
};

}  // namespace tuvo
