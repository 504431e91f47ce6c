#pragma once

namespace tuvo {

// Where a message is shown, for the few numbers whose code the callers, scripts
// and stored inconsistencies share although the text differs with the situation.
// RegraNegocio is the business rule's text (ZQMTBT13_MENSAGEM_SISTEMA), the one
// every other context falls back to and the one the inconsistency listings show;
// each other context takes its text from ZQMTBT13_MENSAGEM_CONTEXTO when that
// table has a row for the number, under the context's code (CodigoContexto).
enum class ContextoMensagem : int {
  RegraNegocio = 0,         // the rule's text
  Envelope = 1,             // packing files into the sealed envelope (0489, 0490, 0491)
  AssinaturaRecibo = 2,     // the protocol receipt's signature does not verify (0491)
  TotalSimulacao = 3,       // the simulation finds a worker's total not a valid amount (FE0372)
  DetalheRecolhimento = 4,  // the collection detail screen cannot compute a worker (000372)
  OcorrenciaChave = 5,      // the identification-key occurrence screen's delete question (ZU0485)
};

}  // namespace tuvo
