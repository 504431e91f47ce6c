// The command line's shared argument syntax: an employer as "TYPE,INSCRIPTION" and
// an employment link as "TYPE,INSCRIPTION,PIS,CATEGORY,DDMMYYYY", inscription and
// PIS as digits with leading zeros optional. Every command that names an employer
// or a link (calc, tree, mark, simulate...) reads it here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/ChaveVinculo.h"

namespace tuvo::cli {

struct TChaveEmpresa {
  int TipoInscricao = 0;  // 1 CNPJ, 2 CEI
  int64_t Inscricao = 0;

  bool operator==(const TChaveEmpresa&) const = default;
};

// "TYPE,INSCRIPTION": type 1 (CNPJ, up to 14 digits) or 2 (CEI, up to 12 digits),
// an inscription greater than 0; blanks around a field are ignored. nullopt, with
// the reason in erro, otherwise.
std::optional<TChaveEmpresa> LerEmpresa(const std::string& texto, std::string& erro);

// "TYPE,INSCRIPTION,PIS,CATEGORY,DDMMYYYY": the employer as in LerEmpresa, a PIS of
// up to 11 digits greater than 0, a category of 1 or 2 digits greater than 0 and
// the admission date as DDMMYYYY or DD/MM/YYYY; an empty date names a link
// without an admission date (stored as NULL). nullopt, with the reason in erro,
// otherwise.
std::optional<TChaveVinculo> LerVinculo(const std::string& texto, std::string& erro);

// The syntax texts, for usage lines and messages.
inline constexpr const char* SintaxeEmpresa = "TIPO,INSCRICAO";
inline constexpr const char* SintaxeVinculo = "TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA";

}  // namespace tuvo::cli
