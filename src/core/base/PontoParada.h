// Stop points for tests that prove what a run leaves behind when it is stopped
// at a chosen step: when the environment variable TUVO_TESTE_MATAR_EM names the
// point, the process kills itself there (SIGKILL: no handler, no cleanup, as a
// power cut or a killed process would end it); when TUVO_TESTE_INTERROMPER_EM
// names it, the process sends itself SIGINT there (as Ctrl+C would) and gives
// its display half a second to ask the run to cancel. When
// TUVO_TESTE_SEGURAR_EM names it, the process holds there, with whatever its
// transaction holds, so that a test can run another copy of the program at
// that moment: it creates "<point>.parado" in the folder TUVO_TESTE_SINAL
// names and goes on once "<point>.siga" appears there, or after
// kEsperaSegurar seconds. Unset, nothing happens.
#pragma once

namespace tuvo {

// The longest a held process waits to be let go.
inline constexpr int kEsperaSegurar = 120;

// Names in use: "folha-antes-de-gravar" (the payroll load complete, not yet
// committed), "folha-gravada" (just after its commit), "marcacao-validando"
// (a bulk marking at its first link), "simulacao-calculando" (a simulation at
// its first link), "saldo-antes-de-gravar" (a balance file loaded, not yet
// committed), "guias-antes-de-gravar" (processed guides loaded, not yet
// committed), "restauracao-inserindo" (a restore inserting its rows),
// "relatorio-desenhando" (a report's PDF at its first page),
// "backup-despejando" (a backup reading its first table), "indices-inserindo"
// (an index import inserting its first table's rows), "fechamento-travado" (a
// closing that has just locked the open movement), "fechamento-antes-de-confirmar"
// (a closing about to commit), "marcacao-gravando" (a marking of an employer or
// everything about to write its states), "retirada-gravando" (a closing
// withdrawal about to write).
void PontoDeParada(const char* nome);

}  // namespace tuvo
