// What the data-entry commands of the command line share: the KEY=VALUE
// arguments and the printing of a flow's answer with its exit status.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flows/ResultadoFormulario.h"

namespace tuvo::cli {

using TValoresChave = std::vector<std::pair<std::string, std::string>>;

// A KEY=VALUE key of a data-entry command and its one-line help.
struct TChaveCadastro {
  const char* nome;
  const char* descricao;
};

// The keys each data-entry command reads, in the form's field order: what the
// commands accept and what their help lists.
const std::vector<TChaveCadastro>& ChavesResponsavel();
const std::vector<TChaveCadastro>& ChavesEmpresa();
const std::vector<TChaveCadastro>& ChavesTrabalhador();
// The keys of the data-entry command of that name (responsible, employer,
// worker); nullptr for another command.
const std::vector<TChaveCadastro>* ChavesDoComando(std::string_view comando);
// The names of the keys.
std::vector<std::string> NomesChaves(const std::vector<TChaveCadastro>& chaves);

// Reads "KEY=VALUE" arguments whose keys are among the permitted ones, in
// order. False (the reason and `uso` printed on the error stream) for another
// argument or key.
bool LerValoresChave(const std::vector<std::string>& args, const std::vector<std::string>& permitidas,
                     TValoresChave& valores, const std::string& uso);

// Prints the flow's answer on the output stream and answers the exit status:
// done, the code (0); a refusal, CODE<TAB>KEY (2; the code alone without a key); a question not answered
// yes, its code (2); a database failure, its code (1).
int SaidaFormulario(const TResultadoFormulario& resultado);

}  // namespace tuvo::cli
