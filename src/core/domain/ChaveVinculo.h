// The link key: the five values that identify an employment link in every table
// that refers to one (inscription type and number, PIS, category, admission day),
// with its equality, hash, SQL condition and text forms. It is the one key of a
// link everywhere: the tree, the calculation, the simulation, the import indexes,
// the command line and the screens. A link may have no admission date: the key
// says so explicitly (TemAdmissao), whatever value a caller used for "none".
// An absent admission date is stored as NULL, so key conditions match it with
// IS NULL and joins with IS NOT DISTINCT FROM; a plain "=" would never find such
// a link.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/Datas.h"

namespace tuvo {

class TResultado;

class TChaveVinculo {
 public:
  int TipoInscricao = 0;
  int64_t Inscricao = 0;
  int64_t Pis = 0;
  int Categoria = 0;

  TChaveVinculo() = default;
  // Any admission value that holds no day (0, DataNula, DataInvalida) gives a key
  // without admission date; a time of day is dropped.
  TChaveVinculo(int tipoInscricao, int64_t inscricao, int64_t pis, int categoria, TDataHora admissao);
  // The employer part alone (PIS and category 0, no admission date).
  static TChaveVinculo Empresa(int tipoInscricao, int64_t inscricao);
  // The five columns of the current row (NU_TIPO_INSO_EMPRA, NU_INSCRICAO,
  // NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO); a NULL date is "no date".
  static TChaveVinculo DaLinha(const TResultado& linha);
  // The same with the five columns' positions looked up once
  // (PosicoesChave), for readers of many rows.
  using TPosicoes = std::array<size_t, 5>;
  static TPosicoes PosicoesChave(const TResultado& resultado);
  static TChaveVinculo DaLinha(const TResultado& linha, const TPosicoes& posicoes);

  bool TemAdmissao() const { return dia_.has_value(); }
  // The admission day; DataNula when the link has none.
  TDataHora DataAdmissao() const { return dia_ ? static_cast<TDataHora>(*dia_) : DataNula; }
  void DefinirAdmissao(TDataHora admissao);

  bool MesmaEmpresa(const TChaveVinculo& o) const {
    return TipoInscricao == o.TipoInscricao && Inscricao == o.Inscricao;
  }

  // "<p>NU_TIPO_INSO_EMPRA = 1 AND <p>NU_INSCRICAO = ... AND <p>DT_ADMISSAO_VINCULO = 'yyyy-mm-dd'"
  // (with "IS NULL" for an absent date); the prefix is a table alias and its dot.
  std::string Condicao(const std::string& prefixo = {}) const;
  // "<p>NU_TIPO_INSO_EMPRA = 1 AND <p>NU_INSCRICAO = ...": the employer's rows.
  std::string CondicaoEmpresa(const std::string& prefixo = {}) const;
  static std::string CondicaoEmpresa(int tipoInscricao, int64_t inscricao, const std::string& prefixo = {});

  // The five columns of two aliases equal ("A.NU_PIS = B.NU_PIS AND ...").
  static std::string Juncao(const std::string& a, const std::string& b);

  // "<coluna> = 'yyyy-mm-dd'", or "<coluna> IS NULL" for an absent date.
  static std::string CondicaoData(const std::string& coluna, TDataHora data);

  // A date field holds a day when it is after 30/12/1899: business objects read
  // a NULL column as DataNula, conversions answer DataInvalida.
  static bool DataInformada(TDataHora data) { return data > 0; }

  // The date as a quoted 'yyyy-mm-dd', or NULL when it holds no day: an absent
  // date is written back as NULL, never as 30/12/1899.
  static std::string SQLData(TDataHora data);

  // Text forms of the parts, as inconsistencies, listings and the command line
  // write them: the inscription in 14 digits, the PIS in 11, the category in 2,
  // the admission as DDMMYYYY (empty when there is none).
  std::string InscricaoTexto() const;
  std::string PisTexto() const;
  std::string CategoriaTexto() const;
  std::string AdmissaoTexto() const;

  bool operator==(const TChaveVinculo&) const = default;
  size_t Hash() const noexcept;

 private:
  std::optional<int32_t> dia_;  // whole day count; none: no admission date
};

}  // namespace tuvo

template <>
struct std::hash<tuvo::TChaveVinculo> {
  size_t operator()(const tuvo::TChaveVinculo& c) const noexcept { return c.Hash(); }
};
