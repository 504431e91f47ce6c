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

  // The worker form's lists, each entry "code - description" by code (two
  // characters of code for categories and education levels), except the CBO
  // codes (6 digits each).
  static std::vector<std::string> Categorias(TIbxUtils& sessao);
  static std::vector<std::string> GrausInstrucao(TIbxUtils& sessao);
  static std::vector<std::string> Cbos(TIbxUtils& sessao);
  // Every movement code but "I6".
  static std::vector<std::string> Movimentacoes(TIbxUtils& sessao);
  // "code- description", as the bank writes the withdrawal reasons.
  static std::vector<std::string> Saques(TIbxUtils& sessao);
  static std::vector<std::string> Consignatarias(TIbxUtils& sessao);

  // Whether any employer is stored.
  static bool ExisteEmpresa(TIbxUtils& sessao);
  // Whether the link is stored.
  static bool ExisteVinculo(TIbxUtils& sessao, const TChaveVinculo& chave);
};

}  // namespace tuvo
