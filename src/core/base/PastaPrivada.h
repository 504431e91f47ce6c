// Folders the program keeps for itself outside the program folder (the engine's
// settings folder, the command line's runtime folder) and the register of its
// temporaries: never taken on trust. A folder is trusted only when lstat shows a
// real folder (never a link) owned by the effective user that neither the group
// nor others may write.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace tuvo {

// A folder that cannot be trusted or made; the text says which and why.
class EPastaPrivada : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TPastaPrivada {
 public:
  // Why `pasta` cannot be trusted (missing, a link, not a folder, another user's,
  // writable by the group or others); nothing when it can.
  static std::optional<std::string> Recusa(const std::filesystem::path& pasta);

  // Makes sure `pasta` exists and can be trusted. Every missing folder on the
  // way is created with mode 0700 and must then be trusted; `raiz` (the
  // program's own top folder: `pasta` itself or one of its ancestors) and every
  // folder from it down to `pasta` are checked even when they already existed.
  // Ancestors of `raiz` that existed are the user's environment and are not
  // judged. Raises EPastaPrivada.
  static void Garantir(const std::filesystem::path& raiz, const std::filesystem::path& pasta);
};

}  // namespace tuvo
