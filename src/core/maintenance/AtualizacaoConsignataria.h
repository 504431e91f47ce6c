// The update of the consignee institutions (ZQMTBT24_INSTITUICAO_CNSGTRA) from
// the file the bank publishes on its web server. "confServer.txt" in the program
// folder names the server (first line: the address the file name is appended
// to) and the file (the last of the further lines). One HTTP GET (http or https
// only; 10 s to connect, stopped after 1 s without data) writes the body beside
// the local copy, which it replaces only when the download succeeded. Each line
// of the file gives an institution: characters 1-5 the code (trimmed, zero-filled
// to 5), 6-75 the description (trimmed); blank lines are skipped; the text is
// UTF-8 when it is valid UTF-8, else Windows-1252. Every line is stored in one
// transaction: all or nothing.
//
// Failures, by code: "0505" no connection could be made (the request is the
// connectivity check); "0507" any other download failure, an HTTP status of 400
// or more, or no server configured; "0506" a line or the database refused (the
// table as it was); "0504" the refill of the worker form's institution list
// failed (the table was updated).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tuvo {

class TIbxUtils;

class TAtualizacaoConsignataria {
 public:
  TAtualizacaoConsignataria(TIbxUtils& sessao, std::filesystem::path pastaPrograma);

  struct TConfiguracao {
    std::string servidor;  // the first line, trimmed
    std::string arquivo;   // the last further non-blank line, trimmed
  };
  // Reads "confServer.txt" (CR LF or LF; blank lines ignored). A missing or
  // unreadable file leaves both empty.
  static TConfiguracao LerConfiguracao(const std::filesystem::path& pastaPrograma);

  // The refill of the worker form's institution list, registered by the form
  // while it exists; false when it failed (0504). None registered: nothing to
  // refill.
  static void DefinirRecargaLista(std::function<bool()> recarga);

  // Progress (0-100) and status text of each stage.
  std::function<void(int progresso, const std::string& status)> Acompanhar;

  // Runs the update. True on success ("0078"); false with CodigoErro and Detalhe.
  bool Atualizar();

  // The stages after the download, on a body already on disk: reads the file
  // and stores its lines in one transaction. False with "0506" when the file
  // cannot be read or a line or the database refuses (the table as it was).
  bool Processar(const std::filesystem::path& arquivo);

  const std::string& CodigoErro() const { return codigoErro_; }
  const std::string& Detalhe() const { return detalhe_; }
  int64_t Incluidas() const { return incluidas_; }
  int64_t Alteradas() const { return alteradas_; }
  // The local copy of the downloaded file.
  std::filesystem::path CopiaLocal() const;

  static constexpr const char* ArquivoConfiguracao = "confServer.txt";

 private:
  bool Baixar(const std::string& endereco, const std::filesystem::path& destino);
  void Gravar(const std::string& conteudo);
  bool Falhar(const std::string& codigo, const std::string& detalhe);
  void Informar(int progresso, const std::string& status) {
    if (Acompanhar) Acompanhar(progresso, status);
  }

  TIbxUtils& sessao_;
  std::filesystem::path pasta_;
  TConfiguracao configuracao_;
  std::string codigoErro_, detalhe_;
  int64_t incluidas_ = 0, alteradas_ = 0;
};

}  // namespace tuvo
