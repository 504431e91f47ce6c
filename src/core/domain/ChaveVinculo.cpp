/*
 * Builds, reads, converts and prints TChaveVinculo values. Every constructor that takes a date
 * passes it through DefinirAdmissao, so the admission is held as a whole day count or as absent.
 * Equality, hashing, conditions and texts all read that normalized form, and the SQL helpers map
 * the absent date to NULL and IS NULL.
 */
#include "domain/ChaveVinculo.h"

#include <cmath>

#include "persistence/Resultado.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

TChaveVinculo::TChaveVinculo(int tipoInscricao, int64_t inscricao, int64_t pis, int categoria, TDataHora admissao)
    : TipoInscricao(tipoInscricao), Inscricao(inscricao), Pis(pis), Categoria(categoria) {
  DefinirAdmissao(admissao);
}

TChaveVinculo TChaveVinculo::Empresa(int tipoInscricao, int64_t inscricao) {
  return TChaveVinculo(tipoInscricao, inscricao, 0, 0, DataNula);
}

TChaveVinculo TChaveVinculo::DaLinha(const TResultado& r) {
  return TChaveVinculo(r.Campo("NU_TIPO_INSO_EMPRA").AsInteger(), r.Campo("NU_INSCRICAO").AsInt64(),
                       r.Campo("NU_PIS").AsInt64(), r.Campo("NU_CATEGORIA").AsInteger(),
                       r.Campo("DT_ADMISSAO_VINCULO").AsData());
}

// The array follows the constructor's argument order, and DaLinha with positions reads p[0] to
// p[4] in that order, avoiding a name lookup per column and row.
TChaveVinculo::TPosicoes TChaveVinculo::PosicoesChave(const TResultado& r) {
  return {r.Indice("NU_TIPO_INSO_EMPRA"), r.Indice("NU_INSCRICAO"), r.Indice("NU_PIS"), r.Indice("NU_CATEGORIA"),
          r.Indice("DT_ADMISSAO_VINCULO")};
}

TChaveVinculo TChaveVinculo::DaLinha(const TResultado& r, const TPosicoes& p) {
  return TChaveVinculo(r.Campo(p[0]).AsInteger(), r.Campo(p[1]).AsInt64(), r.Campo(p[2]).AsInt64(),
                       r.Campo(p[3]).AsInteger(), r.Campo(p[4]).AsData());
}

void TChaveVinculo::DefinirAdmissao(TDataHora admissao) {
  // NaN already fails the > 0 test, but an infinity passes it and would make the integer cast
  // undefined, so isfinite is needed. Example: 45000.75 gives day 45000, while 0 or -1 gives no
  // date.
  if (DataInformada(admissao) && std::isfinite(admissao))
    dia_ = static_cast<int32_t>(std::floor(admissao));
  else
    dia_.reset();
}

// Any value without a day is replaced by DataNula before formatting, so every such date reaches
// U::SQLData in one form.
std::string TChaveVinculo::SQLData(TDataHora data) { return U::SQLData(DataInformada(data) ? data : DataNula, true); }

std::string TChaveVinculo::CondicaoData(const std::string& coluna, TDataHora data) {
  if (!DataInformada(data)) return coluna + " IS NULL";
  return coluna + " = " + SQLData(data);
}

std::string TChaveVinculo::CondicaoEmpresa(int tipoInscricao, int64_t inscricao, const std::string& p) {
  return p + "NU_TIPO_INSO_EMPRA = " + std::to_string(tipoInscricao) + " AND " + p +
         "NU_INSCRICAO = " + std::to_string(inscricao);
}

std::string TChaveVinculo::CondicaoEmpresa(const std::string& p) const {
  return CondicaoEmpresa(TipoInscricao, Inscricao, p);
}

std::string TChaveVinculo::Condicao(const std::string& p) const {
  return CondicaoEmpresa(p) + " AND " + p + "NU_PIS = " + std::to_string(Pis) + " AND " + p +
         "NU_CATEGORIA = " + std::to_string(Categoria) + " AND " +
         CondicaoData(p + "DT_ADMISSAO_VINCULO", DataAdmissao());
}

std::string TChaveVinculo::Juncao(const std::string& a, const std::string& b) {
  return a + ".NU_TIPO_INSO_EMPRA = " + b + ".NU_TIPO_INSO_EMPRA AND " + a + ".NU_INSCRICAO = " + b +
         ".NU_INSCRICAO AND " + a + ".NU_PIS = " + b + ".NU_PIS AND " + a + ".NU_CATEGORIA = " + b +
         ".NU_CATEGORIA AND " + a + ".DT_ADMISSAO_VINCULO IS NOT DISTINCT FROM " + b + ".DT_ADMISSAO_VINCULO";
}

// Example: inscription 123 becomes 00000000000123. PIS and category pad to 11 and 2 digits the
// same way.
std::string TChaveVinculo::InscricaoTexto() const { return U::CompletarZeros(std::to_string(Inscricao), 14); }

std::string TChaveVinculo::PisTexto() const { return U::CompletarZeros(std::to_string(Pis), 11); }

std::string TChaveVinculo::CategoriaTexto() const { return U::CompletarZeros(std::to_string(Categoria), 2); }

std::string TChaveVinculo::AdmissaoTexto() const {
  return dia_ ? datas::Formatar("ddmmyyyy", DataAdmissao()) : std::string();
}

// Mixes every field that operator== compares, so equal keys hash alike. The date takes part
// through dia_, never through the double.
size_t TChaveVinculo::Hash() const noexcept {
  size_t h = std::hash<int64_t>{}(Inscricao);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<int64_t>{}(Pis));
  mix(static_cast<size_t>(TipoInscricao));
  mix(static_cast<size_t>(Categoria));
  // A key without admission mixes a fixed constant in place of a day's hash.
  mix(dia_ ? std::hash<int32_t>{}(*dia_) : 0x51ed27ULL);
  return h;
}

}  // namespace tuvo
