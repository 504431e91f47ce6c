// What the tree commands of the command line share: opening the program folder
// and building the company tree into a view kept in memory, reading the scope
// options (--all, --employer E, --link L) and finding the node they name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Cli.h"
#include "domain/ChaveVinculo.h"
#include "domain/EscopoVinculos.h"
#include "flows/FluxoParticipacao.h"
#include "tree/VisaoArvoreMemoria.h"

namespace tuvo {
class TArvore;
}

namespace tuvo::cli {

// Takes --all, --employer and --link out of the arguments: at most one of them
// (exactly one when obrigatorio); none gives Todos. nullopt with the reason in
// erro when they are wrong.
std::optional<TEscopoVinculos> LerEscopo(std::vector<std::string>& args, bool obrigatorio, std::string& erro);

// The scope of a tree command, taken out of its arguments; nullopt (the reason
// and `uso`, the command's usage line, printed) when the scope options are wrong
// or another argument is left over.
std::optional<TEscopoVinculos> LerEscopoDoComando(TOpcoes& o, bool obrigatorio, const std::string& uso);

// Opens the program, builds the tree into the view and answers the scope's
// node; no node (the reason printed, the exit status in saida) when any of that
// fails.
TNoArvore AbrirNoDoEscopo(TOpcoes& o, TVisaoArvoreMemoria& visao, const TEscopoVinculos& escopo, int& saida);

// Opens the program and builds the process-wide tree model into the view. The
// exit status of a failure (the reason printed): 2 for a database without a
// responsible (nothing to show), 1 for an error; 0 when the tree was built.
int AbrirArvore(TOpcoes& o, TVisaoArvoreMemoria& visao);

// The node of the scope: the root for Todos; no node (a message printed) when the
// employer or the link is not in the tree.
TNoArvore NoDoEscopo(TArvore& arvore, const TEscopoVinculos& escopo);

// The exit status of a participation command's outcome.
int CodigoSaidaParticipacao(ResultadoParticipacao resultado);

// The link and the employer in the form the arguments take (14-digit
// inscription, 11-digit PIS, DDMMYYYY; an absent admission date left empty).
std::string EscreverVinculo(const TChaveVinculo& chave);
std::string EscreverEmpresa(int tipo, int64_t inscricao);

// The process-wide tree model (created when missing).
TArvore& ArvoreGlobal();

}  // namespace tuvo::cli
