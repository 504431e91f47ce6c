// A private working folder under the system's temporary folder, where a writer
// puts together the files it packs or hands over (the rescission file with its
// guides dump, the backup, the balance request, the index import). Only this
// user can enter it (mode 0700); it goes, with everything in it, when the object
// ends. Folders left behind by a process that died are removed at start-up.
#pragma once

#include <filesystem>

namespace tuvo {

class TPastaTrabalho {
 public:
  // Creates "tuvo-<pid>-<random>" under `base` (the system's temporary folder
  // when empty). Raises std::runtime_error when it cannot be created.
  explicit TPastaTrabalho(const std::filesystem::path& base = {});
  // Removes the folder and its contents; failures are ignored.
  ~TPastaTrabalho();
  TPastaTrabalho(const TPastaTrabalho&) = delete;
  TPastaTrabalho& operator=(const TPastaTrabalho&) = delete;

  const std::filesystem::path& Caminho() const { return caminho_; }

  // Removes, with their contents, the folders "tuvo-<pid>-..." under `base` (the
  // system's temporary folder when empty) that belong to this user and whose
  // process no longer runs; answers how many went. Failures are ignored: a
  // folder that cannot be removed now is tried again at the next start-up.
  static int RemoverAbandonadas(const std::filesystem::path& base = {});

  static constexpr const char* Prefixo = "tuvo-";

 private:
  std::filesystem::path caminho_;
};

}  // namespace tuvo
