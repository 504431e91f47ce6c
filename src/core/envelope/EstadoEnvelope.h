// What the packing and the signature check share inside the envelope module:
// the lock that lets one of them run at a time and the writer of the code that
// ErroEnvelope answers.
#pragma once

#include <mutex>
#include <string>

namespace tuvo::envelope {

// Held by every packing and signature check for its whole run.
std::mutex& Exclusao();
// Sets the code ErroEnvelope answers (empty: none).
void DefinirErro(const std::string& codigo);

}  // namespace tuvo::envelope
