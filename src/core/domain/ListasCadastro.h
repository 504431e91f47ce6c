// What the data-entry forms and the command line look up outside a business
// object: the choice lists of the forms and a few existence checks.
#pragma once

#include <string>
#include <vector>

namespace tuvo {

class TChaveVinculo;
class TIbxUtils;

class TListasCadastro {
 public:
  // The states' abbreviations, in order.
  static std::vector<std::string> Ufs(TIbxUtils& sessao);
  // The activity codes, 7 digits each, in order.
  static std::vector<std::string> Cnaes(TIbxUtils& sessao);
  // The FPAS codes, in order.
  static std::vector<std::string> Fpas(TIbxUtils& sessao);
  // The SIMPLES options as "code - description", by code.
  static std::vector<std::string> OpcoesSimples(TIbxUtils& sessao);

  // Whether any employer is stored.
  static bool ExisteEmpresa(TIbxUtils& sessao);
  // Whether the link is stored.
  static bool ExisteVinculo(TIbxUtils& sessao, const TChaveVinculo& chave);
};

}  // namespace tuvo
