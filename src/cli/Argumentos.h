// The command line's shared argument syntax: an employer as "TYPE,INSCRIPTION" and
// an employment link as "TYPE,INSCRIPTION,PIS,CATEGORY,DDMMYYYY", inscription and
// PIS as digits with leading zeros optional. Every command that names an employer
// or a link (calc, tree, mark, simulate...) reads it here.
//
// A key of the wrong form (a field missing or in excess) is a usage error; a key
// of the right form whose value no record can have (more digits than its field,
// not digits, zero, a type other than 1 and 2, a day that is not a date) names
// nothing: EChaveInexistente, which the program answers as a key not found
// (exit 2), the answer to any key that is not stored.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "domain/ChaveVinculo.h"

namespace tuvo::cli {

// A typed key that no stored record can have; what() is the one-line message.
class EChaveInexistente : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // "Nenhum registro encontrado: <what> \"<value>\"", a long value cut.
  static EChaveInexistente De(const std::string& oque, const std::string& valor);
  // "<what> \"<value>\" não é um número", a long value cut: a number that
  // holds something other than digits once its mask is dropped.
  static EChaveInexistente NaoNumero(const std::string& oque, const std::string& valor);
};

// A number as users copy it from a form or a printed guide: blanks around it
// and the mask's dots, slashes, hyphens and blanks between digits dropped
// ("78.703.486/0001-11" gives "78703486000111", "113.03281.06-0" "11303281060",
// a guide's typed line in groups its 48 digits). Anything else, a sign or a
// separator at either end included, is kept as typed (trimmed), so the reader
// still refuses it.
std::string SemMascara(const std::string& texto);

// SemMascara, refused with EChaveInexistente::NaoNumero when digits are not all
// that is left (or nothing is).
std::string Numero(const std::string& oque, const std::string& texto);

struct TChaveEmpresa {
  int TipoInscricao = 0;  // 1 CNPJ, 2 CEI
  int64_t Inscricao = 0;

  bool operator==(const TChaveEmpresa&) const = default;
};

// "TYPE,INSCRIPTION": type 1 (CNPJ, up to 14 digits) or 2 (CEI, up to 12 digits),
// an inscription greater than 0, masked or not; blanks around a field are ignored. nullopt, with
// the reason in erro, for another number of fields; EChaveInexistente for
// values no employer can have.
std::optional<TChaveEmpresa> LerEmpresa(const std::string& texto, std::string& erro);

// "TYPE,INSCRIPTION,PIS,CATEGORY,DDMMYYYY": the employer as in LerEmpresa, a PIS of
// up to 11 digits greater than 0 (masked or not), a category of 1 or 2 digits greater than 0 and
// the admission date as DDMMYYYY or DD/MM/YYYY; an empty date names a link
// without an admission date (stored as NULL). nullopt, with the reason in erro,
// for another number of fields; EChaveInexistente for values no link can have.
std::optional<TChaveVinculo> LerVinculo(const std::string& texto, std::string& erro);

// An inscription alone (a filter of a listing): up to 14 digits, greater than 0,
// masked or not; EChaveInexistente otherwise.
int64_t LerInscricao(const std::string& texto);

// The syntax texts, for usage lines and messages.
inline constexpr const char* SintaxeEmpresa = "TIPO,INSCRICAO";
inline constexpr const char* SintaxeVinculo = "TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA";

}  // namespace tuvo::cli
