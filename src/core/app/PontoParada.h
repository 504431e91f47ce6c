// Stop points for tests that prove what a run leaves behind when it is stopped
// at a chosen step: when the environment variable TUVO_TESTE_MATAR_EM names the
// point, the process kills itself there (SIGKILL: no handler, no cleanup, as a
// power cut or a killed process would end it); when TUVO_TESTE_INTERROMPER_EM
// names it, the process sends itself SIGINT there (as Ctrl+C would) and gives
// its display half a second to ask the run to cancel. Unset, nothing happens.
#pragma once

namespace tuvo {

// Names in use: "folha-antes-de-gravar" (the payroll load complete, not yet
// committed), "folha-gravada" (just after its commit), "marcacao-validando"
// (a bulk marking at its first link), "simulacao-calculando" (a simulation at
// its first link), "saldo-antes-de-gravar" (a balance file loaded, not yet
// committed), "guias-antes-de-gravar" (processed guides loaded, not yet
// committed), "restauracao-inserindo" (a restore inserting its rows),
// "relatorio-desenhando" (a report's PDF at its first page),
// "backup-despejando" (a backup reading its first table), "indices-inserindo"
// (an index import inserting its first table's rows).
void PontoDeParada(const char* nome);

}  // namespace tuvo
