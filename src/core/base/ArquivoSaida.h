// Every file the program writes for the user or the bank (the rescission file,
// the requests and their copies, the backups, the PDFs, files saved again or
// extracted) goes through here. The content goes into a temporary beside the
// destination with a fresh random name, created exclusively (O_CREAT | O_EXCL |
// O_NOFOLLOW: whatever was planted at any name, a link above all, is never
// followed or reused), written through its descriptor, flushed to the disk and
// renamed over the destination; a failure removes that temporary and nothing
// else. A destination that is a symbolic link, a folder or anything but a
// regular file is refused, never written through nor replaced; so is an
// existing file unless replacing it was asked for.
//
// Modes: a public output gets 0666 less the process umask (0644 under umask
// 022), a private one (a backup: everyone's data) 0600. A replaced file gets the
// mode a new one would: the old file's mode is neither kept nor widened.
//
// While a temporary exists its name is kept in the register folder start-up
// names (one small record per temporary), so that the next start removes what a
// killed process left (RemoverAbandonados), and nothing else.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tuvo {

// A file that cannot be written; the text says which and why.
class EArquivoSaida : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class PermissaoSaida {
  Publica,  // 0666 less the umask
  Privada,  // 0600
};

class TArquivoSaida {
 public:
  // Opens the exclusive temporary beside `destino`. Raises EArquivoSaida when
  // the destination is refused (Recusa) or the temporary cannot be made.
  TArquivoSaida(const std::filesystem::path& destino, bool substituir,
                PermissaoSaida permissao = PermissaoSaida::Publica);
  // Removes the temporary unless it was renamed over the destination.
  ~TArquivoSaida();
  TArquivoSaida(const TArquivoSaida&) = delete;
  TArquivoSaida& operator=(const TArquivoSaida&) = delete;

  const std::filesystem::path& Destino() const { return destino_; }
  const std::filesystem::path& Temporario() const { return temporario_; }
  // The temporary's descriptor, for a library that writes to one (Qt's PDF
  // writer through a QFile); -1 once concluded.
  int Descritor() const { return fd_; }

  // Appends to the temporary. Raises EArquivoSaida.
  void Escrever(std::string_view dados);
  // Appends the whole content of `origem` (a file of a private working folder),
  // read block by block. Raises EArquivoSaida.
  void CopiarDe(const std::filesystem::path& origem);
  // Flushes the temporary to the disk and closes it: nothing more is written.
  // Raises EArquivoSaida (the temporary is then removed).
  void Concluir();
  // Concludes when not yet done and renames the temporary over the
  // destination, checked again (a link or a folder that appeared meanwhile is
  // refused, as is a file that appeared when replacing was not asked for).
  // Raises EArquivoSaida; the temporary is then removed and the destination is
  // as it was.
  void Confirmar();
  // Removes the temporary; the destination stays as it was. Never raises.
  void Descartar() noexcept;

  // The whole content at once: temporary, content, rename.
  static void Gravar(const std::filesystem::path& destino, std::string_view conteudo, bool substituir,
                     PermissaoSaida permissao = PermissaoSaida::Publica);

  // Why `destino` cannot be written: its folder missing, a name that is no file
  // name, a symbolic link, a folder or other non-regular file, or an existing
  // file when replacing was not asked for. Nothing when it can.
  static std::optional<std::string> Recusa(const std::filesystem::path& destino, bool substituir);

  // Appends `texto` to a log file in one write, creating it with the mode of
  // `permissao`; a link or anything but a regular file at the name is refused.
  // Raises EArquivoSaida.
  static void Acrescentar(const std::filesystem::path& arquivo, std::string_view texto,
                          PermissaoSaida permissao = PermissaoSaida::Publica);

  // ------------------------------------------------ register of temporaries

  // The name of the register folder inside the program folder.
  static constexpr const char* PastaRegistro = "Temporarios";
  // Where every temporary made from now on is recorded while it exists (the
  // program folder's register, set at start-up); empty: not recorded. A
  // record that cannot be written leaves that temporary unrecorded.
  static void DefinirRegistro(const std::filesystem::path& pasta);
  static std::filesystem::path Registro();
  // Removes the temporaries recorded in `pasta` by processes that no longer
  // run, with their records; the records of running processes stay. A record
  // names one temporary of this program: a file whose name carries the
  // record's own random part, a regular file of this user; a link, a folder or
  // a name of any other form is never removed (its record goes). Answers how
  // many temporaries went. Failures are ignored: what is left is tried again at
  // the next start.
  static int RemoverAbandonados(const std::filesystem::path& pasta);

 private:
  void Falhar(const std::string& motivo);
  void RemoverRegistro() noexcept;

  std::filesystem::path destino_;
  std::filesystem::path temporario_;
  std::string nome_;
  std::string nomeTemporario_;
  std::filesystem::path registro_;
  bool substituir_;
  int pasta_ = -1;
  int fd_ = -1;
  bool concluido_ = false;
  bool confirmado_ = false;
};

}  // namespace tuvo
