/*
 * Turns the lines of the configuration file into a TConfiguracao that starts from its member
 * defaults. Each line is tested against every key on its own, so later lines overwrite earlier
 * ones. Reading the file, resolving the trust folder and the default content are separate static
 * steps.
 */
#include "base/Configuracao.h"

#include <fstream>

#include "base/Texto.h"

namespace tuvo {

namespace {

std::string ValorDaLinha(const std::string& linha) {
  const auto igual = linha.find('=');
  return igual == std::string::npos ? linha : linha.substr(igual + 1);
}

}  // namespace

TConfiguracao TConfiguracao::Ler(const std::vector<std::string>& linhas) {
  TConfiguracao c;
  for (const auto& linha : linhas) {
    if (linha.find("SELECIONA_ARQUIVO_VOLTRANA") != std::string::npos) {
      const std::string v = ValorDaLinha(linha);
      // Only "N" in any case is taken, stored as written (e.g. "n"); any other value leaves the
      // earlier one. GRAVA_ARQUIVO below does the same with "S".
      if (texto::Maiusculas(v) == "N") c.SelecionaArquivoVoltrana = v;
    }
    // Set on every matching line: a later value other than "S" turns it back off.
    if (linha.find("LOGSQL") != std::string::npos) c.LogSQL = texto::Maiusculas(ValorDaLinha(linha)) == "S";
    if (linha.find("GRAVA_ARQUIVO") != std::string::npos) {
      const std::string v = ValorDaLinha(linha);
      if (texto::Maiusculas(v) == "S") c.GravaArquivo = v;
    }
    if (linha.find("BANCO_SERVIDOR") != std::string::npos) c.BancoServidor = texto::Aparar(ValorDaLinha(linha));
    if (linha.find("PASTA_CERTIFICADOS") != std::string::npos) c.PastaCertificados = texto::Aparar(ValorDaLinha(linha));
  }
  return c;
}

std::filesystem::path TConfiguracao::PastaConfianca(const std::filesystem::path& pastaPrograma) const {
  if (PastaCertificados.empty()) return {};
  const std::filesystem::path pasta(PastaCertificados);
  // A relative "certs" with program folder "/opt/p" gives "/opt/p/certs".
  return pasta.is_relative() ? pastaPrograma / pasta : pasta;
}

std::optional<std::vector<std::string>> TConfiguracao::LerLinhas(const std::filesystem::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> linhas;
  std::string linha;
  while (std::getline(in, linha)) {
    // Drops the CR so files with CRLF line ends read like LF ones.
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    linhas.push_back(texto::ParaUtf8(linha));
  }
  return linhas;
}

std::string TConfiguracao::ConteudoPadrao() {
  return "SELECIONA_ARQUIVO_VOLTRANA=S\n"
         "LOGSQL=N\n"
         "GRAVA_ARQUIVO=N\n";
}

}  // namespace tuvo
