// A ZIP archive of the maintenance jobs (the backup, the index archive), read and
// written through libzip. Reading takes each entry straight from the archive by
// its name, ignoring case: nothing is extracted, no entry name ever becomes a
// path, and no file left by an earlier run is read; an archive beyond its
// limits (TLimitesZip) is refused before the part in excess is read or inflated.
// Writing always makes a new archive: level 9, traditional PKWARE encryption;
// libzip writes it beside the target and renames it over the target only when
// it is complete, so the target holds either its old content or the whole new
// archive.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

namespace tuvo {

// An archive that cannot be read or written; the text says why.
class EArquivoZip : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TEntradaZip {
  std::string nome;  // as stored (UTF-8)
  uint64_t indice = 0;
  uint64_t tamanho = 0;  // once inflated, as the archive states it
  bool tamanhoDeclarado = false;
  // The stored DOS date and time as libzip reads it (local time).
  std::time_t modificacao = 0;
};

// What a read archive may hold: the file's size, its entries and each entry's
// size once inflated. The program's archives hold 25 entries (the backup) or 8
// (the index archive).
struct TLimitesZip {
  uint64_t arquivo = uint64_t{1} << 30;
  uint64_t entradas = 1000;
  uint64_t entrada = uint64_t{1} << 30;
};

class TArquivoZip {
 public:
  // The password of the backup and of the index archive.
  static constexpr const char* Senha = "TUVObk24";

  // Opens the archive for reading, with the password for its encrypted entries.
  // Raises EArquivoZip when the file is missing, not a regular file or not a
  // ZIP archive (a truncated one included), when two entries have the same name
  // ignoring case, or when it exceeds a limit: the file's size (taken before a
  // byte is read), the number of entries, or an entry's stated size once
  // inflated (before a byte of it is inflated).
  explicit TArquivoZip(const std::filesystem::path& arquivo, const std::string& senha = Senha,
                       const TLimitesZip& limites = {});
  ~TArquivoZip();
  TArquivoZip(const TArquivoZip&) = delete;
  TArquivoZip& operator=(const TArquivoZip&) = delete;

  const std::vector<TEntradaZip>& Entradas() const { return entradas_; }
  // The entry of that name, ignoring case; null when there is none.
  const TEntradaZip* Procurar(std::string_view nome) const;

  // An entry being read, block by block: Ler answers 0 at its end. Raises
  // EArquivoZip for a wrong password, damaged data or a checksum that does not
  // match (found at the latest when the end is reached), and as soon as the
  // entry inflates beyond its stated size or the entry limit.
  class TLeitura {
   public:
    ~TLeitura();
    TLeitura(const TLeitura&) = delete;
    TLeitura& operator=(const TLeitura&) = delete;
    size_t Ler(char* destino, size_t tamanho);

   private:
    friend class TArquivoZip;
    TLeitura(zip_file_t* arquivo, std::string nome, uint64_t limite, bool declarado)
        : arquivo_(arquivo), nome_(std::move(nome)), limite_(limite), declarado_(declarado) {}
    zip_file_t* arquivo_;
    std::string nome_;
    uint64_t limite_;
    bool declarado_;  // the limit is the stated size
    uint64_t lidos_ = 0;
  };
  std::unique_ptr<TLeitura> Abrir(const TEntradaZip& entrada) const;
  // The whole entry; raises EArquivoZip as TLeitura does and when it holds more
  // than `limite` bytes.
  std::string LerTudo(const TEntradaZip& entrada, uint64_t limite) const;

  // One file to pack: its name in the archive and the file it comes from.
  struct TArquivoOrigem {
    std::string nome;
    std::filesystem::path origem;
  };
  // Answers false to stop the packing (the user cancelled); `fracao` is the share
  // done, 0 to 1.
  using TAcompanhar = std::function<bool(double fracao)>;
  // Writes a new archive at `destino` with these files, in this order (level 9,
  // encrypted with `senha`). Raises EArquivoZip when it cannot be written or was
  // stopped by `acompanhar`; the target is then as it was.
  static void Gravar(const std::filesystem::path& destino, const std::vector<TArquivoOrigem>& arquivos,
                     const std::string& senha = Senha, const TAcompanhar& acompanhar = {});

 private:
  zip_t* za_ = nullptr;
  std::string caminho_;
  TLimitesZip limites_;
  std::vector<TEntradaZip> entradas_;
};

}  // namespace tuvo
