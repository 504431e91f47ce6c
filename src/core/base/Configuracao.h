// Reading of the configuration file MELQ.ini. Each line is tested for each key by
// a plain substring search (a key inside a longer word or behind a comment sign
// still counts); the value is the text after the first "=", untrimmed, or the
// whole line when it has no "="; the last applicable line wins. BANCO_SERVIDOR
// and PASTA_CERTIFICADOS are trimmed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tuvo {

class TConfiguracao {
 public:
  std::string SelecionaArquivoVoltrana = "S";
  bool LogSQL = false;
  std::string GravaArquivo = "N";
  // Server database ("host:path" or "host/port:path") used instead of the
  // embedded file of the program folder; empty when not configured.
  std::string BancoServidor;
  // Folder of certificates the protocol receipt's signer may chain to, besides
  // the machine's trust store (PASTA_CERTIFICADOS, trimmed); empty when not
  // configured.
  std::string PastaCertificados;

  // The trust folder: PastaCertificados, taken from the program folder when
  // relative; empty when not configured.
  std::filesystem::path PastaConfianca(const std::filesystem::path& pastaPrograma) const;

  // Reads the values from the lines of the file, starting from the defaults.
  static TConfiguracao Ler(const std::vector<std::string>& linhas);
  // Lines of a file, without their line ends; nullopt when it cannot be read.
  static std::optional<std::vector<std::string>> LerLinhas(const std::filesystem::path& arquivo);

  // Contents written into a new program folder.
  static std::string ConteudoPadrao();
};

}  // namespace tuvo
