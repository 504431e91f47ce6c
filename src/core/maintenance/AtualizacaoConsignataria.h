// The update of the consignee institutions (ZQMTBT24_INSTITUICAO_CNSGTRA) from
// the file the bank publishes on its web server. "confServer.txt" in the program
// folder names the server (first line: the address the file name is appended
// to) and the file (the last of the further lines). One HTTP GET, http or https
// only, streams the body into a file of its own in the private working folder,
// within limits (TLimitesDownload): its size, an overall time, a lowest speed,
// and a few redirections, never to another scheme (from an https address only
// to https). A download refused or failed leaves nothing on disk. A body
// accepted replaces the local copy in the program folder, and each of its lines,
// read as a stream, gives an institution: characters 1-5 the code (trimmed,
// zero-filled to 5), 6-75 the description (trimmed); blank lines are skipped;
// the text is UTF-8 when it is valid UTF-8, else Windows-1252. Every line is
// stored in one transaction: all or nothing.
//
// Failures, by code: "0505" no connection could be made (the request is the
// connectivity check); "0507" any other download failure, a limit passed, a
// final HTTP status other than 2xx, or no server configured; "0506" a line or
// the database refused (the table as it was); "0504" the refill of the worker
// form's institution list failed (the table was updated).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tuvo {

class TIbxUtils;

// What a download may take.
struct TLimitesDownload {
  uint64_t tamanho = uint64_t{8} << 20;           // bytes of the body
  std::chrono::milliseconds tempoTotal{60000};    // the whole request
  std::chrono::milliseconds conexao{10000};       // until connected
  long velocidadeMinima = 1;                      // bytes per second, on average ...
  std::chrono::seconds tempoVelocidadeMinima{1};  // ... over this long
  long redirecionamentos = 5;
};

class TAtualizacaoConsignataria {
 public:
  // `pastaTrabalho`: a private folder (only this user's) for the download.
  TAtualizacaoConsignataria(TIbxUtils& sessao, std::filesystem::path pastaPrograma, std::filesystem::path pastaTrabalho,
                            TLimitesDownload limites = {});

  struct TConfiguracao {
    std::string servidor;  // the first line, trimmed
    std::string arquivo;   // the last further non-blank line, trimmed
  };
  // Reads "confServer.txt" (CR LF or LF; blank lines ignored). A missing or
  // unreadable file, or one above 64 KiB, leaves both empty.
  static TConfiguracao LerConfiguracao(const std::filesystem::path& pastaPrograma);

  // The refill of the worker form's institution list, registered by the form
  // while it exists; false when it failed (0504). None registered: nothing to
  // refill.
  static void DefinirRecargaLista(std::function<bool()> recarga);

  // Progress (0-100) and status text of each stage.
  std::function<void(int progresso, const std::string& status)> Acompanhar;

  // A file of the authorities an https server's certificate must chain to;
  // empty: the machine's.
  std::filesystem::path Autoridades;

  // Runs the update. True on success ("0078"); false with CodigoErro and Detalhe.
  bool Atualizar();

  // The stages after the download, on a body already on disk: reads the file
  // line by line and stores its lines in one transaction. False with "0506"
  // when the file cannot be read or is larger than the download's limit, or a
  // line or the database refuses (the table as it was).
  bool Processar(const std::filesystem::path& arquivo);

  const std::string& CodigoErro() const { return codigoErro_; }
  const std::string& Detalhe() const { return detalhe_; }
  // The download was refused by a limit on what it brought: a body beyond the
  // size, too many redirections, a redirection to a scheme not allowed.
  bool Recusado() const { return recusado_; }
  int64_t Incluidas() const { return incluidas_; }
  int64_t Alteradas() const { return alteradas_; }
  // The local copy of the downloaded file.
  std::filesystem::path CopiaLocal() const;

  static constexpr const char* ArquivoConfiguracao = "confServer.txt";

 private:
  // The body in a new file of the working folder, named in `destino`; false
  // (no file left) when the download failed or was refused.
  bool Baixar(const std::string& endereco, std::filesystem::path& destino);
  bool Falhar(const std::string& codigo, const std::string& detalhe);
  void Informar(int progresso, const std::string& status) {
    if (Acompanhar) Acompanhar(progresso, status);
  }

  TIbxUtils& sessao_;
  std::filesystem::path pasta_;
  std::filesystem::path trabalho_;
  TLimitesDownload limites_;
  TConfiguracao configuracao_;
  std::string codigoErro_, detalhe_;
  bool recusado_ = false;
  int64_t incluidas_ = 0, alteradas_ = 0;
};

}  // namespace tuvo
