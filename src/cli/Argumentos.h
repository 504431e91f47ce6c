// Reading the link and employer arguments of the command line: a link is
// TYPE,INSCRIPTION,PIS,CATEGORY,DDMMYYYY and an employer TYPE,INSCRIPTION, the
// inscription and the PIS as digits with optional leading zeros; an admission
// date left empty (or all zeros) names a link without one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/ChaveVinculo.h"

namespace tuvo::cli {

struct TArgEmpresa {
  int tipo = 0;
  int64_t inscricao = 0;
};

// nullopt (and the reason in erro) when the text is not an employer.
std::optional<TArgEmpresa> LerEmpresa(const std::string& texto, std::string& erro);
// nullopt (and the reason in erro) when the text is not a link. An absent
// admission date is 0 in the key.
std::optional<TChaveVinculo> LerVinculo(const std::string& texto, std::string& erro);

// The link in the form LerVinculo reads.
std::string EscreverVinculo(const TChaveVinculo& chave);
std::string EscreverEmpresa(int tipo, int64_t inscricao);

}  // namespace tuvo::cli
