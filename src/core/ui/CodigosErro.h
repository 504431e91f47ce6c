// The message codes every screen and command may answer a failed job with.
#pragma once

namespace tuvo {

// Error code of every failed database operation.
inline constexpr const char* CodigoErroBanco = "0144";
// Error code of a job refused because another copy of the program holds or
// changed the same data (EBancoDados::Concorrencia): nothing was kept and the
// job can be repeated once the other copy is done.
inline constexpr const char* CodigoErroConcorrencia = "0521";

}  // namespace tuvo
