// Stop points for tests that prove what a run leaves behind when the process
// dies at a chosen step: when the environment variable TUVO_TESTE_MATAR_EM names
// the point, the process kills itself there (SIGKILL: no handler, no cleanup,
// as a power cut or a killed process would end it). Unset, nothing happens.
#pragma once

namespace tuvo {

// Names in use: "folha-antes-de-gravar" (the payroll load complete, not yet
// committed) and "folha-gravada" (just after its commit).
void PontoDeParada(const char* nome);

}  // namespace tuvo
