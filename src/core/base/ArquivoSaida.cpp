/*
 * Writes output files so that the destination either keeps its old content or gets the whole new
 * one. The constructor checks the destination against a descriptor of its folder. It then creates
 * an exclusive temporary beside it, first recording the temporary's path in the register folder
 * when one is set. Escrever and CopiarDe append through the descriptor, and Concluir flushes and
 * closes it. Confirmar checks the destination again and renames the temporary onto it, while
 * Descartar and the destructor remove an unconfirmed temporary and its record. The register folder
 * is one process-wide path guarded by a mutex, and RemoverAbandonados uses it at start-up to
 * delete what dead processes left.
 */
#include "base/ArquivoSaida.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

#include "base/PastaPrivada.h"

namespace fs = std::filesystem;

namespace tuvo {

namespace {

// EhAleatorio accepts only parts of exactly this length, so record names written with any other
// length are ignored at start-up.
constexpr size_t TamanhoAleatorio = 12;
constexpr const char* SufixoTemporario = ".tmp";
constexpr size_t MaiorNome = 255;  // bytes of one name (NAME_MAX)

std::mutex travaRegistro;
// A function-local static, so it exists on first use; DefinirRegistro and Registro only touch it
// while holding travaRegistro.
fs::path& PastaRegistroAtual() {
  static fs::path pasta;
  return pasta;
}

std::string Aleatorio() {
  static const char simbolos[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device fonte;
  // sizeof includes the terminating null, so the 36 symbols are indices 0 to sizeof - 2 = 35.
  std::uniform_int_distribution<size_t> escolha(0, sizeof simbolos - 2);
  std::string r(TamanhoAleatorio, '0');
  for (char& c : r) c = simbolos[escolha(fonte)];
  return r;
}

// Accepts only what Aleatorio produces: exactly TamanhoAleatorio characters from a-z and 0-9.
bool EhAleatorio(std::string_view s) {
  if (s.size() != TamanhoAleatorio) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// ".<name>.<random>.tmp", the name cut (at a character boundary) so that the
// whole stays within one name's length.
std::string NomeTemporario(const std::string& nome, const std::string& aleatorio) {
  // Two dots, the random part and the suffix: 2 + 12 + 4 = 18, so the name is cut to at most 255 -
  // 18 = 237 bytes.
  const size_t fixo = 2 + aleatorio.size() + std::strlen(SufixoTemporario);
  size_t n = std::min(nome.size(), MaiorNome - fixo);
  while (n > 0 && n < nome.size() && (static_cast<unsigned char>(nome[n]) & 0xC0) == 0x80) --n;
  return "." + nome.substr(0, n) + "." + aleatorio + SufixoTemporario;
}

// Writes all of `dados`; false (errno set) on failure.
bool EscreverTudo(int fd, std::string_view dados) {
  // write may take fewer bytes than asked, so the rest is sent again; an interrupted call is
  // retried rather than reported.
  while (!dados.empty()) {
    const ssize_t n = ::write(fd, dados.data(), dados.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    dados.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Reads errno at the moment of the call, so callers build the message before any other call can
// change it.
std::string Erro() { return std::strerror(errno); }

std::string MensagemLink(const fs::path& destino) {
  return "O arquivo " + destino.string() + " é um link simbólico: não é gravado através dele nem substituído.";
}

// Why the name `nome` of the folder open at `pasta` cannot take the output.
std::optional<std::string> RecusaNaPasta(int pasta, const std::string& nome, const fs::path& destino, bool substituir) {
  // AT_SYMLINK_NOFOLLOW makes a link at the name show as a link, not as its target. The checks run
  // in order: a missing name is accepted, while link, folder and other non-regular files are
  // refused even when replacing; an existing regular file is refused only without substituir.
  struct stat info {};
  if (::fstatat(pasta, nome.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return "Não foi possível examinar " + destino.string() + ": " + Erro();
  }
  if (S_ISLNK(info.st_mode)) return MensagemLink(destino);
  if (S_ISDIR(info.st_mode)) return destino.string() + " é uma pasta: não é substituída.";
  if (!S_ISREG(info.st_mode)) return destino.string() + " não é um arquivo comum: não é substituído.";
  if (!substituir) return "O arquivo " + destino.string() + " já existe.";
  return std::nullopt;
}

std::optional<std::string> NomeValido(const fs::path& destino) {
  const std::string nome = destino.filename().string();
  // A path ending in a separator, such as "/tmp/", has an empty file name and is refused here.
  if (nome.empty() || nome == "." || nome == "..") return "O caminho " + destino.string() + " não é o de um arquivo.";
  return std::nullopt;
}

// O_DIRECTORY makes this fail for anything but a folder; later checks, creation and rename run
// relative to this descriptor, so they act on the same folder even if its path changes.
int AbrirPasta(const fs::path& pasta) { return ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// The mode given to open is reduced by the process umask.
mode_t Modo(PermissaoSaida permissao) { return permissao == PermissaoSaida::Privada ? 0600 : 0666; }

// The process number and random part of a record's name "<pid>-<random>".
bool LerNomeRegistro(const std::string& nome, pid_t& pid, std::string& aleatorio) {
  const size_t traco = nome.find('-');
  // At most nine digits, so the decimal accumulation stays within pid_t: "1234-<random>" gives pid
  // 1234 and the text after the dash.
  if (traco == std::string::npos || traco == 0 || traco > 9) return false;
  pid = 0;
  for (size_t i = 0; i < traco; ++i) {
    if (nome[i] < '0' || nome[i] > '9') return false;
    pid = pid * 10 + (nome[i] - '0');
  }
  aleatorio = nome.substr(traco + 1);
  return pid > 0 && EhAleatorio(aleatorio);
}

// A process that exists but belongs to someone else still counts as running.
bool ProcessoAtivo(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// The record's text, at most a path long; nothing when it cannot be read.
std::optional<std::string> LerRegistro(const fs::path& arquivo) {
  // O_NOFOLLOW makes a link at the record's name unreadable. At most 4096 bytes are read, stopping
  // at end of file, error or a full buffer. One trailing newline is dropped, the one the
  // constructor writes.
  const int fd = ::open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string texto(4096, '\0');
  size_t lidos = 0;
  for (;;) {
    const ssize_t n = ::read(fd, texto.data() + lidos, texto.size() - lidos);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    lidos += static_cast<size_t>(n);
    if (lidos == texto.size()) break;
  }
  ::close(fd);
  texto.resize(lidos);
  if (!texto.empty() && texto.back() == '\n') texto.pop_back();
  return texto;
}

}  // namespace

TArquivoSaida::TArquivoSaida(const fs::path& destino, bool substituir, PermissaoSaida permissao)
    : substituir_(substituir) {
  std::error_code ec;
  // Made absolute so that a bare name like "x.txt" has the working folder as parent; on error the
  // path is used as given.
  destino_ = fs::absolute(destino, ec).lexically_normal();
  if (ec) destino_ = destino;
  if (auto motivo = NomeValido(destino_)) throw EArquivoSaida(*motivo);
  nome_ = destino_.filename().string();
  // pasta_ stays open for the object's life.
  pasta_ = AbrirPasta(destino_.parent_path());
  if (pasta_ < 0)
    throw EArquivoSaida("Não foi possível abrir a pasta " + destino_.parent_path().string() + ": " + Erro());
  if (auto motivo = RecusaNaPasta(pasta_, nome_, destino_, substituir_)) {
    ::close(pasta_);
    pasta_ = -1;
    throw EArquivoSaida(*motivo);
  }
  // Read once under the lock: a DefinirRegistro made meanwhile does not change where this object
  // records.
  const fs::path registro = Registro();
  // Up to 100 random names. EEXIST (name taken) tries a fresh one, while any other error throws at
  // once.
  for (int tentativa = 0; tentativa < 100 && fd_ < 0; ++tentativa) {
    const std::string aleatorio = Aleatorio();
    nomeTemporario_ = NomeTemporario(nome_, aleatorio);
    temporario_ = destino_.parent_path() / nomeTemporario_;
    // Recorded before it exists: a temporary never lives unrecorded.
    if (!registro.empty()) {
      // "<pid>-<random>", the form LerNomeRegistro parses. A record that cannot be created or
      // written is unlinked, and the temporary goes on unrecorded instead of failing.
      registro_ = registro / (std::to_string(::getpid()) + "-" + aleatorio);
      const int r = ::open(registro_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      const bool gravado = r >= 0 && EscreverTudo(r, temporario_.string() + "\n");
      if (r >= 0) ::close(r);
      if (!gravado) {
        if (r >= 0) ::unlink(registro_.c_str());
        registro_.clear();
      }
    }
    fd_ = ::openat(pasta_, nomeTemporario_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   Modo(permissao));
    if (fd_ < 0) {
      // Saved first because RemoverRegistro's unlink can change errno.
      const int erro = errno;
      RemoverRegistro();
      if (erro != EEXIST) {
        ::close(pasta_);
        pasta_ = -1;
        throw EArquivoSaida("Não foi possível criar um arquivo temporário em " + destino_.parent_path().string() +
                            ": " + std::strerror(erro));
      }
    }
  }
  // Every one of the 100 names was already taken.
  if (fd_ < 0) {
    ::close(pasta_);
    pasta_ = -1;
    throw EArquivoSaida("Não foi possível criar um arquivo temporário em " + destino_.parent_path().string() + ".");
  }
}

TArquivoSaida::~TArquivoSaida() {
  // An object left by an exception before Confirmar thus leaves neither temporary nor record
  // behind.
  if (!confirmado_) Descartar();
  if (pasta_ >= 0) ::close(pasta_);
}

// Never returns: it discards the temporary and record, then throws, so code after it in the same
// branch does not run.
void TArquivoSaida::Falhar(const std::string& motivo) {
  Descartar();
  throw EArquivoSaida(motivo);
}

void TArquivoSaida::Escrever(std::string_view dados) {
  // fd_ is -1 once Concluir or Descartar has run.
  if (fd_ < 0) throw EArquivoSaida("O arquivo " + destino_.string() + " já foi concluído.");
  if (!EscreverTudo(fd_, dados)) Falhar("Não foi possível gravar o arquivo " + destino_.string() + ": " + Erro());
}

void TArquivoSaida::CopiarDe(const fs::path& origem) {
  if (fd_ < 0) throw EArquivoSaida("O arquivo " + destino_.string() + " já foi concluído.");
  const int entrada = ::open(origem.c_str(), O_RDONLY | O_CLOEXEC);
  if (entrada < 0) Falhar("Não foi possível ler " + origem.string() + ": " + Erro());
  // One 1 MiB heap buffer reused for every block.
  std::vector<char> bloco(1 << 20);
  for (;;) {
    const ssize_t n = ::read(entrada, bloco.data(), bloco.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string motivo = "Não foi possível ler " + origem.string() + ": " + Erro();
      ::close(entrada);
      Falhar(motivo);
    }
    if (n == 0) break;
    if (!EscreverTudo(fd_, std::string_view(bloco.data(), static_cast<size_t>(n)))) {
      const std::string motivo = "Não foi possível gravar o arquivo " + destino_.string() + ": " + Erro();
      ::close(entrada);
      Falhar(motivo);
    }
  }
  ::close(entrada);
}

void TArquivoSaida::Concluir() {
  // Makes a repeated call a no-op; Confirmar calls it again after a caller's own Concluir.
  if (concluido_) return;
  if (fd_ < 0) throw EArquivoSaida("O arquivo " + destino_.string() + " não foi gravado.");
  if (::fsync(fd_) != 0) Falhar("Não foi possível gravar o arquivo " + destino_.string() + ": " + Erro());
  const int fd = fd_;
  // Cleared before close so that, if close fails, Falhar's Descartar does not close the same
  // descriptor again.
  fd_ = -1;
  if (::close(fd) != 0) Falhar("Não foi possível gravar o arquivo " + destino_.string() + ": " + Erro());
  concluido_ = true;
}

void TArquivoSaida::Confirmar() {
  if (confirmado_) return;
  Concluir();
  // Checked again at rename time: a link, folder or (without substituir) file may have appeared
  // since construction.
  if (auto motivo = RecusaNaPasta(pasta_, nome_, destino_, substituir_)) Falhar(*motivo);
  int rc = 0;
  if (substituir_) {
    // renameat replaces an existing destination in one step.
    rc = ::renameat(pasta_, nomeTemporario_.c_str(), pasta_, nome_.c_str());
  } else {
    // RENAME_NOREPLACE makes the rename fail with EEXIST when the name exists.
    rc = ::renameat2(pasta_, nomeTemporario_.c_str(), pasta_, nome_.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system without the flag: a new link fails on any existing name.
      rc = ::linkat(pasta_, nomeTemporario_.c_str(), pasta_, nome_.c_str(), 0);
      // After a successful link both names point to the content; dropping the temporary name
      // leaves only the destination.
      if (rc == 0) ::unlinkat(pasta_, nomeTemporario_.c_str(), 0);
    }
  }
  if (rc != 0) {
    // errno here is that of renameat, renameat2 or linkat, whichever ran last.
    if (errno == EEXIST) Falhar("O arquivo " + destino_.string() + " já existe.");
    Falhar("Não foi possível gravar o arquivo " + destino_.string() + ": " + Erro());
  }
  // Set before the flush and record removal so Descartar no longer unlinks at the temporary name.
  confirmado_ = true;
  ::fsync(pasta_);  // the new name itself on the disk; a failure here loses nothing written
  RemoverRegistro();
}

void TArquivoSaida::Descartar() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  // Cleared after the unlink so a second call, as the destructor makes after Falhar, does nothing.
  if (!confirmado_ && pasta_ >= 0 && !nomeTemporario_.empty()) {
    ::unlinkat(pasta_, nomeTemporario_.c_str(), 0);
    nomeTemporario_.clear();
  }
  RemoverRegistro();
}

void TArquivoSaida::RemoverRegistro() noexcept {
  // registro_ is cleared after the unlink, so repeated calls unlink at most once.
  if (registro_.empty()) return;
  ::unlink(registro_.c_str());
  registro_.clear();
}

void TArquivoSaida::Gravar(const fs::path& destino, std::string_view conteudo, bool substituir,
                           PermissaoSaida permissao) {
  // If Escrever or Confirmar throws, the destructor of saida removes the temporary.
  TArquivoSaida saida(destino, substituir, permissao);
  saida.Escrever(conteudo);
  saida.Confirmar();
}

// Only checks, with the constructor's normalisation; the answer can change before a write, which
// is why the constructor and Confirmar check again.
std::optional<std::string> TArquivoSaida::Recusa(const fs::path& destino, bool substituir) {
  std::error_code ec;
  fs::path caminho = fs::absolute(destino, ec).lexically_normal();
  if (ec) caminho = destino;
  if (auto motivo = NomeValido(caminho)) return motivo;
  const int pasta = AbrirPasta(caminho.parent_path());
  // Any failure to open the folder is reported as a missing folder.
  if (pasta < 0) return "A pasta " + caminho.parent_path().string() + " não existe.";
  auto motivo = RecusaNaPasta(pasta, caminho.filename().string(), caminho, substituir);
  ::close(pasta);
  return motivo;
}

void TArquivoSaida::Acrescentar(const fs::path& arquivo, std::string_view texto, PermissaoSaida permissao) {
  // O_APPEND puts each write at the current end; O_NOFOLLOW makes a link at the name fail with
  // ELOOP. The mode applies only when the file is created.
  const int fd = ::open(arquivo.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, Modo(permissao));
  if (fd < 0) {
    if (errno == ELOOP) throw EArquivoSaida(MensagemLink(arquivo));
    throw EArquivoSaida("Não foi possível abrir " + arquivo.string() + ": " + Erro());
  }
  struct stat info {};
  // fstat examines what was actually opened, so a FIFO or device at the name is refused after
  // opening.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw EArquivoSaida(arquivo.string() + " não é um arquivo comum.");
  }
  const bool escrito = EscreverTudo(fd, texto);
  // Taken before close, which can change errno.
  const std::string motivo = escrito ? std::string() : Erro();
  if (::close(fd) != 0 || !escrito)
    throw EArquivoSaida("Não foi possível gravar " + arquivo.string() + (motivo.empty() ? "" : ": " + motivo));
}

// ================================================== register of temporaries

void TArquivoSaida::DefinirRegistro(const fs::path& pasta) {
  // One non-recursive create: a register whose program folder went is not made
  // again. A register that is not this user's private folder records nothing.
  if (!pasta.empty()) ::mkdir(pasta.c_str(), 0700);
  // The mkdir result is ignored. The folder is used only when TPastaPrivada::Recusa gives no
  // reason; otherwise the register is cleared and temporaries go unrecorded.
  const bool confiavel = !pasta.empty() && !TPastaPrivada::Recusa(pasta);
  std::lock_guard<std::mutex> trava(travaRegistro);
  PastaRegistroAtual() = confiavel ? pasta : fs::path();
}

fs::path TArquivoSaida::Registro() {
  std::lock_guard<std::mutex> trava(travaRegistro);
  return PastaRegistroAtual();
}

int TArquivoSaida::RemoverAbandonados(const fs::path& pasta) {
  if (TPastaPrivada::Recusa(pasta)) return 0;  // missing, or not this user's own: nothing in it is trusted
  int removidos = 0;
  std::error_code ec;
  // An error opening or advancing the iteration ends the loop.
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    const fs::path registro = it->path();
    pid_t pid = 0;
    std::string aleatorio;
    // Files not named "<pid>-<random>" are skipped and left in place.
    if (!LerNomeRegistro(registro.filename().string(), pid, aleatorio)) continue;
    // The own process and running ones keep their records; a dead process's pid reused by a
    // running one keeps its record until that one ends.
    if (pid == ::getpid() || ProcessoAtivo(pid)) continue;
    struct stat info {};
    // lstat so only a regular record, not a link, is read.
    if (::lstat(registro.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    const auto texto = LerRegistro(registro);
    if (!texto) continue;
    const fs::path temporario(*texto);
    const std::string nome = temporario.filename().string();
    // With random part "abc123def456" this is ".abc123def456.tmp"; the name must also start with a
    // dot and have at least one character before this ending.
    const std::string terminacao = "." + aleatorio + SufixoTemporario;
    bool apagarRegistro = true;
    if (temporario.is_absolute() && nome.size() > terminacao.size() + 1 && nome.front() == '.' &&
        nome.compare(nome.size() - terminacao.size(), terminacao.size(), terminacao) == 0 &&
        ::lstat(temporario.c_str(), &info) == 0) {
      // Anything but a regular file of the effective user is left; its record still goes.
      if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
        if (::unlink(temporario.c_str()) == 0)
          ++removidos;
        else
          apagarRegistro = errno == ENOENT;
      }
    }
    if (apagarRegistro) ::unlink(registro.c_str());
  }
  return removidos;
}

}  // namespace tuvo
