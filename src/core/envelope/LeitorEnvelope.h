// Reading a sealed envelope back, from a file or from bytes in memory: the seal's
// fields, the files it lists with whether each content still matches its size
// and digest, and the archive entries the seal does not list. The files can be
// extracted into a folder; only contents that match the seal are written, each
// under its bare name, so nothing lands outside the folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "envelope/FormatoEnvelope.h"

namespace tuvo {

// One seal field, as written.
struct TCampoSelo {
  std::string nome;
  int indice = 0;
  std::string valor;
  bool operator==(const TCampoSelo&) const = default;
};

// One file the seal lists, with the size and digest the seal gives it.
struct TArquivoSelado {
  std::string nome;
  uint64_t tamanho = 0;
  std::string sha256;
  // The archive holds the file and its content has that size and digest.
  bool confere = false;
};

class TLeitorEnvelope {
 public:
  // Reads the envelope. Raises EEnvelope when the bytes are not an envelope
  // (not a ZIP archive, no "SELO.xml", a seal that does not parse or names a
  // file with a name that is not bare or twice) or exceed the limits; a file's
  // altered content is no error (confere is false).
  static TLeitorEnvelope LerArquivo(const std::filesystem::path& caminho, const envelope::TLimites& limites = {});
  static TLeitorEnvelope LerBytes(std::string_view bytes, const envelope::TLimites& limites = {});

  const std::vector<TCampoSelo>& Campos() const { return campos_; }
  const std::vector<TArquivoSelado>& Arquivos() const { return arquivos_; }
  // Names of the archive's entries other than the seal and the files it lists,
  // in archive order (a repeated entry name appears here too).
  const std::vector<std::string>& EntradasNaoListadas() const { return naoListadas_; }

  // Every listed file matches and no entry is unlisted.
  bool Integro() const;
  // The value of the first field with this name.
  std::optional<std::string> Valor(std::string_view nome) const;
  // The content of a listed file that matches the seal; null otherwise.
  const std::string* Conteudo(std::string_view nome) const;

  // Writes every listed file that matches the seal into the folder (created
  // when missing) through TArquivoSaida, replacing a file of the same name; a
  // file that does not match is not written. Answers the paths written. Raises
  // std::runtime_error when a file cannot be written, and before writing any
  // when a link or a folder is at one of the names.
  std::vector<std::filesystem::path> Extrair(const std::filesystem::path& pasta) const;

 private:
  TLeitorEnvelope() = default;

  std::vector<TCampoSelo> campos_;
  std::vector<TArquivoSelado> arquivos_;
  std::vector<std::optional<std::string>> conteudos_;  // per listed file, when it matches
  std::vector<std::string> naoListadas_;
};

}  // namespace tuvo
