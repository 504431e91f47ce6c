#include "CadastroCli.h"

#include <algorithm>
#include <iostream>

#include "Argumentos.h"
#include "Cli.h"

namespace tuvo::cli {

bool LerValoresChave(const std::vector<std::string>& args, const std::vector<std::string>& permitidas,
                     TValoresChave& valores, const std::string& uso) {
  for (const auto& a : args) {
    const auto igual = a.find('=');
    const std::string chave = igual == std::string::npos ? a : a.substr(0, igual);
    if (igual == std::string::npos || std::find(permitidas.begin(), permitidas.end(), chave) == permitidas.end()) {
      std::cerr << "argumento desconhecido: " << a << "\n" << uso << "\n";
      return false;
    }
    // Numbers copied with their mask (CNPJ, CEI, PIS, CPF, CEP) are read as their
    // digits; anything else is left as typed for the form's rules to refuse.
    const bool mascarado =
        chave == "inscription" || chave == "taker-inscription" || chave == "pis" || chave == "cpf" || chave == "cep";
    valores.emplace_back(chave, mascarado ? SemMascara(a.substr(igual + 1)) : a.substr(igual + 1));
  }
  return true;
}

int SaidaFormulario(const TResultadoFormulario& r) {
  switch (r.desfecho) {
    case DesfechoFormulario::Feito:
      std::cout << r.codigo << "\n";
      return SaidaOk;
    case DesfechoFormulario::Recusado:
      std::cout << r.codigo << (r.campo.empty() ? "" : "\t" + r.campo) << "\n";
      return SaidaRecusado;
    case DesfechoFormulario::NaoConfirmado:
      std::cout << r.codigo << "\n";
      return SaidaRecusado;
    case DesfechoFormulario::FalhaBanco:
      std::cout << r.codigo << "\n";
      return SaidaErro;
    case DesfechoFormulario::Concorrencia:
      std::cout << r.codigo << "\n";
      return SaidaRecusado;
  }
  return SaidaErro;
}

}  // namespace tuvo::cli
