/*
 * Reads and writes password-protected ZIP archives through libzip within size limits. The
 * constructor checks the file on its own descriptor, opens it with consistency checks and lists
 * the entries, refusing too many entries, oversize declared sizes and names repeated regardless of
 * case. Abrir and LerTudo read an entry through TLeitura, which counts bytes against the declared
 * size or the entry limit. Gravar builds a new archive, each source deflated and encrypted, with
 * optional progress and cancel. Failures are raised as EArquivoZip carrying the path and a
 * Portuguese reason.
 */
#include "maintenance/ArquivoZip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>

#include "base/Texto.h"

namespace fs = std::filesystem;

namespace tuvo {

namespace {

// Known libzip codes get their own text; any other falls back to libzip's message through a
// temporary zip_error_t released before returning.
std::string Motivo(int codigo) {
  switch (codigo) {
    case ZIP_ER_NOENT:
      return "arquivo não encontrado";
    case ZIP_ER_OPEN:
      return "não foi possível abrir o arquivo";
    case ZIP_ER_NOZIP:
      return "não é um arquivo ZIP";
    case ZIP_ER_INCONS:
      return "arquivo ZIP inconsistente (incompleto ou danificado)";
    case ZIP_ER_WRONGPASSWD:
      return "senha incorreta";
    case ZIP_ER_NOPASSWD:
      return "senha não informada";
    case ZIP_ER_CRC:
      return "erro de CRC (conteúdo danificado)";
    case ZIP_ER_READ:
    case ZIP_ER_EOF:
      return "erro de leitura (arquivo incompleto)";
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
      return "dados compactados danificados";
    case ZIP_ER_ENCRNOTSUPP:
      return "criptografia não suportada";
    case ZIP_ER_CANCELLED:
      return "operação cancelada";
    default: {
      zip_error_t e;
      zip_error_init_with_code(&e, codigo);
      std::string r = zip_error_strerror(&e);
      zip_error_fini(&e);
      return r;
    }
  }
}

// The reason comes from the open entry's own error, not the archive's.
std::string MotivoArquivo(zip_file_t* f) { return Motivo(zip_error_code_zip(zip_file_get_error(f))); }

}  // namespace

TArquivoZip::TArquivoZip(const fs::path& arquivo, const std::string& senha, const TLimitesZip& limites)
    : caminho_(arquivo.string()), limites_(limites) {
  // The size of what is opened, before libzip reads a byte of it.
  const int fd = ::open(caminho_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // A missing file reads "not found"; any other open failure reads "cannot open".
  if (fd < 0) throw EArquivoZip(caminho_ + ": " + Motivo(errno == ENOENT ? ZIP_ER_NOENT : ZIP_ER_OPEN));
  struct stat info {};
  std::string recusa;
  if (::fstat(fd, &info) != 0)
    recusa = Motivo(ZIP_ER_READ);
  else if (!S_ISREG(info.st_mode))
    recusa = "não é um arquivo comum";
  else if (static_cast<uint64_t>(info.st_size) > limites_.arquivo)
    recusa = "arquivo acima do limite de " + texto::TamanhoBytes(limites_.arquivo);
  int erro = 0;
  if (recusa.empty()) {
    // libzip reads through its own copy of the descriptor; ours is closed when
    // the archive opened, left to us when it did not.
    za_ = zip_fdopen(fd, ZIP_CHECKCONS, &erro);
    if (!za_) recusa = Motivo(erro);
  }
  // Both the size refusals and a failed libzip open end here, closing our descriptor.
  if (!za_) {
    ::close(fd);
    throw EArquivoZip(caminho_ + ": " + recusa);
  }
  // The archive is open now; the catch discards it, since no destructor runs for a constructor
  // that throws.
  try {
    if (zip_set_default_password(za_, senha.c_str()) != 0) throw EArquivoZip(caminho_ + ": senha não aceita");
    const zip_int64_t n = zip_get_num_entries(za_, 0);
    // The entry count is checked before any entry is examined.
    if (n < 0 || static_cast<uint64_t>(n) > limites_.entradas)
      throw EArquivoZip(caminho_ + ": mais de " + std::to_string(limites_.entradas) + " entradas");
    for (zip_int64_t i = 0; i < n; ++i) {
      zip_stat_t st;
      zip_stat_init(&st);
      // An entry without a name could not be looked up, so it fails the whole archive.
      if (zip_stat_index(za_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
        throw EArquivoZip(caminho_ + ": " + Motivo(zip_error_code_zip(zip_get_error(za_))));
      TEntradaZip e;
      e.nome = st.name;
      e.indice = static_cast<uint64_t>(i);
      // An undeclared size is stored as 0 and marked so, to be capped by the entry limit when
      // read.
      e.tamanhoDeclarado = (st.valid & ZIP_STAT_SIZE) != 0;
      e.tamanho = e.tamanhoDeclarado ? st.size : 0;
      e.modificacao = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
      if (e.tamanho > limites_.entrada)
        throw EArquivoZip(caminho_ + ": a entrada \"" + e.nome + "\" descompactada tem " + std::to_string(e.tamanho) +
                          " bytes, acima do limite de " + texto::TamanhoBytes(limites_.entrada));
      // Procurar ignores case, so "A.TXT" after "a.txt" is refused; only earlier entries are
      // compared.
      if (Procurar(e.nome)) throw EArquivoZip(caminho_ + ": a entrada \"" + e.nome + "\" aparece mais de uma vez");
      entradas_.push_back(std::move(e));
    }
  } catch (...) {
    zip_discard(za_);
    throw;
  }
}

TArquivoZip::~TArquivoZip() {
  if (za_) zip_discard(za_);  // opened read-only: nothing is written
}

const TEntradaZip* TArquivoZip::Procurar(std::string_view nome) const {
  for (const auto& e : entradas_)
    if (texto::IgualSemCaixa(e.nome, nome)) return &e;
  return nullptr;
}

std::unique_ptr<TArquivoZip::TLeitura> TArquivoZip::Abrir(const TEntradaZip& entrada) const {
  zip_file_t* f = zip_fopen_index(za_, entrada.indice, 0);
  if (!f) throw EArquivoZip(entrada.nome + ": " + Motivo(zip_error_code_zip(zip_get_error(za_))));
  // Without a declared size the cap is the entry limit; declared 1000 gives a cap of 1000, and a
  // read whose running total reaches 1001 raises.
  const bool declarado = entrada.tamanhoDeclarado && entrada.tamanho <= limites_.entrada;
  return std::unique_ptr<TLeitura>(
      new TLeitura(f, entrada.nome, declarado ? entrada.tamanho : limites_.entrada, declarado));
}

TArquivoZip::TLeitura::~TLeitura() { zip_fclose(arquivo_); }

size_t TArquivoZip::TLeitura::Ler(char* destino, size_t tamanho) {
  const zip_int64_t n = zip_fread(arquivo_, destino, tamanho);
  if (n < 0) throw EArquivoZip(nome_ + ": " + MotivoArquivo(arquivo_));
  // lidos_ sums across every call, so the cap holds for the whole entry, not per read.
  lidos_ += static_cast<uint64_t>(n);
  if (lidos_ > limite_)
    throw EArquivoZip(nome_ +
                      (declarado_ ? ": descompactada passa do tamanho declarado (" + std::to_string(limite_) + " bytes)"
                                  : ": descompactada passa do limite de " + texto::TamanhoBytes(limite_)));
  return static_cast<size_t>(n);
}

std::string TArquivoZip::LerTudo(const TEntradaZip& entrada, uint64_t limite) const {
  auto leitura = Abrir(entrada);
  std::string r;
  // 64 KiB on the stack per call.
  char bloco[64 * 1024];
  // zip_fread answers 0 at the end, ending the loop. The caller's limite is checked on top of the
  // reader's cap: limite 100 with reads of 64 and 64 fails at the second, since 128 > 100.
  while (const size_t n = leitura->Ler(bloco, sizeof bloco)) {
    if (r.size() + n > limite)
      throw EArquivoZip(entrada.nome + ": maior que o limite de " + std::to_string(limite) + " bytes");
    r.append(bloco, n);
  }
  return r;
}

void TArquivoZip::Gravar(const fs::path& destino, const std::vector<TArquivoOrigem>& arquivos, const std::string& senha,
                         const TAcompanhar& acompanhar) {
  int erro = 0;
  // ZIP_TRUNCATE: whatever the target holds is never read; libzip writes a
  // temporary file beside it and renames it over the target in zip_close.
  zip_t* za = zip_open(destino.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  if (!za) throw EArquivoZip(destino.string() + ": " + Motivo(erro));
  // Discards the half-built archive, so the target is untouched, then throws.
  auto falhar = [&](const std::string& motivo) {
    zip_discard(za);
    throw EArquivoZip(destino.string() + ": " + motivo);
  };
  for (const auto& a : arquivos) {
    zip_source_t* fonte = zip_source_file(za, a.origem.c_str(), 0, -1);
    if (!fonte) falhar(a.origem.string() + ": " + Motivo(zip_error_code_zip(zip_get_error(za))));
    const zip_int64_t i = zip_file_add(za, a.nome.c_str(), fonte, ZIP_FL_ENC_UTF_8);
    if (i < 0) {
      // A source that failed to be added is still ours and is freed; once added, the archive owns
      // it.
      zip_source_free(fonte);
      falhar(a.nome + ": " + Motivo(zip_error_code_zip(zip_get_error(za))));
    }
    const auto indice = static_cast<zip_uint64_t>(i);
    // Every entry gets deflate level 9 and traditional PKWARE encryption with the same password.
    if (zip_set_file_compression(za, indice, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_encryption(za, indice, ZIP_EM_TRAD_PKWARE, senha.c_str()) != 0)
      falhar(a.nome + ": " + Motivo(zip_error_code_zip(zip_get_error(za))));
  }
  if (acompanhar) {
    // The cancel callback asks the caller; libzip then stops writing and removes
    // its temporary file.
    struct TEstado {
      const TAcompanhar* acompanhar;
      double fracao = 0;
    };
    // Heap-allocated so it lives until libzip is done; only the cancel registration carries the
    // delete callback, so it is freed once.
    auto* estado = new TEstado{&acompanhar};
    zip_register_progress_callback_with_state(
        za, 0.01, [](zip_t*, double f, void* e) { static_cast<TEstado*>(e)->fracao = f; }, nullptr, estado);
    zip_register_cancel_callback_with_state(
        za,
        [](zip_t*, void* e) {
          auto* s = static_cast<TEstado*>(e);
          // A false answer from acompanhar returns nonzero, which cancels the write.
          return (*s->acompanhar)(s->fracao) ? 0 : 1;
        },
        [](void* e) { delete static_cast<TEstado*>(e); }, estado);
  }
  // The compression and writing happen in zip_close; on failure falhar discards the archive.
  if (zip_close(za) != 0) falhar(Motivo(zip_error_code_zip(zip_get_error(za))));
}

}  // namespace tuvo
