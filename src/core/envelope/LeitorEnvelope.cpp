/*
 * Reads an envelope back: LerArquivo checks the file's size and loads it whole, then LerBytes
 * opens the bytes in memory with libzip, finds the seal entry and parses it with pugixml. Each
 * file the seal lists is matched to an unused archive entry of the same name, read under the size
 * limits and compared with the size and digest the seal gives. Entries that no listed file claims
 * are kept as unlisted names. Extrair later writes only the contents that matched, through
 * TArquivoSaida, after checking every target name first.
 */
#include "envelope/LeitorEnvelope.h"

#include <zip.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <system_error>

#include "base/ArquivoSaida.h"
#include "base/Texto.h"
#include "envelope/EEnvelope.h"

namespace fs = std::filesystem;

namespace tuvo {

namespace {

using envelope::TLimites;

// The archive, discarded (never written) when reading ends.
struct TArquivoZip {
  // Null until the archive opens; zip_discard closes it without writing anything back.
  zip_t* za = nullptr;
  ~TArquivoZip() {
    if (za) zip_discard(za);
  }
};

// Formats a count for the messages: 1024 gives "1024 bytes".
std::string Bytes(uint64_t n) { return std::to_string(n) + " bytes"; }

// The entry's whole content. Nothing when it cannot be read (damaged data, a
// wrong checksum, encryption, more bytes than its header declares); raises
// EEnvelope, before decompressing more, when it is larger than the limit.
std::optional<std::string> LerEntrada(zip_t* za, zip_uint64_t indice, const std::string& nome, uint64_t limite) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(za, indice, 0, &st) != 0) return std::nullopt;
  // When the header declares a size, a declaration above the limit is refused before any
  // decompression; without one, only the running count below bounds the read.
  const bool temTamanho = (st.valid & ZIP_STAT_SIZE) != 0;
  if (temTamanho && st.size > limite)
    throw EEnvelope("O arquivo \"" + nome + "\" do envelope declara " + Bytes(st.size) + ", acima do limite de " +
                    Bytes(limite) + ".");
  zip_file_t* f = zip_fopen_index(za, indice, 0);
  if (!f) return std::nullopt;
  std::string dados;
  // Read in 64 KiB blocks, with the limit checked before each append: with a limit of 100 and two
  // blocks of 64, the second gives 128 and raises while only 64 bytes are held.
  char bloco[64 * 1024];
  bool ok = true;
  for (;;) {
    const zip_int64_t n = zip_fread(f, bloco, sizeof bloco);
    // A negative count is a read failure, such as damaged data or a bad checksum, and makes the
    // entry unreadable rather than an error.
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    const uint64_t novo = dados.size() + static_cast<uint64_t>(n);
    if (novo > limite) {
      // The throw skips the close below, so the entry is closed here.
      zip_fclose(f);
      throw EEnvelope("O arquivo \"" + nome + "\" do envelope passa de " + Bytes(limite) +
                      " ao ser descompactado: envelope recusado.");
    }
    // More bytes than the header declared is treated as unreadable, not as an exception.
    if (temTamanho && novo > st.size) {
      ok = false;
      break;
    }
    dados.append(bloco, static_cast<size_t>(n));
  }
  // A failing close also marks the entry unreadable, since libzip may report a checksum failure
  // only there.
  if (zip_fclose(f) != 0) ok = false;
  if (!ok) return std::nullopt;
  return dados;
}

// Parses the whole text as a decimal number: empty text, trailing characters ("12a"), a leading
// "+", a minus sign for an unsigned type, or a value out of range all give nothing.
template <typename T>
std::optional<T> Numero(const char* s) {
  const std::string_view v(s);
  T valor{};
  const auto [fim, ec] = std::from_chars(v.data(), v.data() + v.size(), valor);
  if (v.empty() || ec != std::errc() || fim != v.data() + v.size()) return std::nullopt;
  return valor;
}

// Accepts only the exact form Sha256Hex produces: 64 characters of lower-case hexadecimal, so an
// upper-case digest is refused.
bool Sha256Valido(std::string_view s) {
  if (s.size() != 64) return false;
  for (const char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Marked noreturn so the checks below can call it in place of a throw.
[[noreturn]] void SeloInvalido(const std::string& motivo) { throw EEnvelope("Selo do envelope inválido: " + motivo); }

}  // namespace

TLeitorEnvelope TLeitorEnvelope::LerArquivo(const fs::path& caminho, const TLimites& limites) {
  std::error_code ec;
  // A missing path or one whose size cannot be read is reported with the system's message.
  const auto tamanho = fs::file_size(caminho, ec);
  if (ec) throw EEnvelope("Não foi possível ler o arquivo " + caminho.string() + ": " + ec.message());
  // The size is checked before the whole file is loaded into memory.
  if (tamanho > limites.envelope)
    throw EEnvelope("O arquivo " + caminho.string() + " tem " + Bytes(tamanho) + ", acima do limite de " +
                    Bytes(limites.envelope) + " de um envelope.");
  std::ifstream in(caminho, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // A stream that failed without reaching its end means the read stopped early.
  if (!in && !in.eof()) throw EEnvelope("Não foi possível ler o arquivo " + caminho.string() + ".");
  // LerBytes checks the size again, which also covers callers that pass bytes directly.
  return LerBytes(bytes, limites);
}

TLeitorEnvelope TLeitorEnvelope::LerBytes(std::string_view bytes, const TLimites& limites) {
  if (bytes.size() > limites.envelope)
    throw EEnvelope("O envelope tem " + Bytes(bytes.size()) + ", acima do limite de " + Bytes(limites.envelope) + ".");
  zip_error_t erro;
  zip_error_init(&erro);
  // The buffer source does not free the bytes (last argument 0), so they must outlive the archive,
  // which is discarded before this function returns.
  zip_source_t* fonte = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &erro);
  if (!fonte) {
    zip_error_fini(&erro);
    throw EEnvelope("Não foi possível ler o envelope.");
  }
  TArquivoZip zip;
  // ZIP_CHECKCONS asks libzip for extra consistency checks; after a failed open the source is
  // still the caller's, hence its release here.
  zip.za = zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro);
  if (!zip.za) {
    zip_source_free(fonte);
    const std::string motivo = zip_error_strerror(&erro);
    zip_error_fini(&erro);
    throw EEnvelope("O arquivo não é um envelope: não é um arquivo ZIP válido (" + motivo + ").");
  }
  zip_error_fini(&erro);

  const zip_int64_t quantidade = zip_get_num_entries(zip.za, 0);
  // A negative count or more entries than the limit refuses the envelope before any entry is
  // looked at.
  if (quantidade < 0 || static_cast<uint64_t>(quantidade) > limites.entradas)
    throw EEnvelope("O envelope tem " + std::to_string(quantidade) + " entradas, acima do limite de " +
                    std::to_string(limites.entradas) + ".");
  const auto n = static_cast<zip_uint64_t>(quantidade);
  // Display names for every entry, used for the unlisted report at the end.
  std::vector<std::string> nomes(n);
  std::optional<zip_uint64_t> indiceSelo;
  for (zip_uint64_t i = 0; i < n; ++i) {
    const char* nome = zip_get_name(zip.za, i, ZIP_FL_ENC_GUESS);
    // Shown to the user as text: a name that is not UTF-8 is read as Windows-1252.
    nomes[i] = nome ? texto::ParaUtf8(nome) : "(entrada " + std::to_string(i + 1) + " sem nome)";
    // The first entry named exactly "SELO.xml", compared byte for byte, is the seal; a later entry
    // of that name stays unclaimed and is reported as unlisted.
    if (nome && !indiceSelo && std::string_view(nome) == envelope::NomeSelo) indiceSelo = i;
  }
  if (!indiceSelo)
    throw EEnvelope(std::string("O arquivo não é um envelope: não contém o selo ") + envelope::NomeSelo + ".");

  // The seal is read under its own limit, and its size counts toward the total, so a 10 MiB seal
  // leaves the files 10 MiB less of the total limit.
  const auto xml = LerEntrada(zip.za, *indiceSelo, envelope::NomeSelo, limites.selo);
  if (!xml) SeloInvalido("não foi possível descompactá-lo.");
  uint64_t total = xml->size();

  pugi::xml_document doc;
  // No end-of-line or attribute whitespace normalisation: values come back as
  // they were written, line breaks and blank-only values included.
  const auto lido =
      doc.load_buffer(xml->data(), xml->size(), pugi::parse_escapes | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  if (!lido) SeloInvalido(std::string("não é um XML válido (") + lido.description() + ").");
  // The root must be a "selo" element whose "versao" attribute is exactly the declared version; a
  // missing attribute reads as empty and is refused.
  const pugi::xml_node selo = doc.document_element();
  if (std::string_view(selo.name()) != "selo") SeloInvalido("o elemento principal não é \"selo\".");
  if (std::string_view(selo.attribute("versao").value()) != envelope::VersaoSelo)
    SeloInvalido(std::string("versão \"") + selo.attribute("versao").value() + "\" desconhecida.");

  TLeitorEnvelope r;
  // Fields are kept in document order; an index may be negative, since Numero<int> accepts a minus
  // sign.
  for (const pugi::xml_node campo : selo.children("campo")) {
    const std::string nome = campo.attribute("nome").value();
    const auto indice = Numero<int>(campo.attribute("indice").value());
    const std::string valor = campo.child_value();
    if (nome.empty()) SeloInvalido("campo sem nome.");
    if (!indice) SeloInvalido("o campo \"" + nome + "\" não tem um índice numérico.");
    if (!texto::Utf8Valido(nome) || !texto::Utf8Valido(valor)) SeloInvalido("campo com texto que não é UTF-8.");
    r.campos_.push_back({nome, *indice, valor});
  }

  // Marks the entries already claimed; the seal's entry is marked first so no listed file can take
  // it.
  std::vector<bool> usada(n, false);
  usada[*indiceSelo] = true;
  for (const pugi::xml_node arquivo : selo.children("arquivo")) {
    TArquivoSelado a;
    a.nome = arquivo.attribute("nome").value();
    if (!envelope::NomeSimples(a.nome)) SeloInvalido("nome de arquivo inválido.");
    if (envelope::MesmoNome(a.nome, envelope::NomeSelo)) SeloInvalido("o selo lista a si mesmo.");
    // Names are compared without case, so two listed files can never overwrite each other when
    // extracted on a case-insensitive file system.
    for (const auto& outro : r.arquivos_)
      if (envelope::MesmoNome(outro.nome, a.nome)) SeloInvalido("o arquivo \"" + a.nome + "\" aparece duas vezes.");
    const auto tamanho = Numero<uint64_t>(arquivo.attribute("tamanho").value());
    if (!tamanho) SeloInvalido("o arquivo \"" + a.nome + "\" não tem um tamanho numérico.");
    a.tamanho = *tamanho;
    a.sha256 = arquivo.attribute("sha256").value();
    if (!Sha256Valido(a.sha256)) SeloInvalido("o arquivo \"" + a.nome + "\" não tem um resumo SHA-256 válido.");

    std::optional<std::string> conteudo;
    // The raw entry name is compared byte for byte with the listed name, and only the first unused
    // match is taken; a second entry with that name stays unclaimed and becomes unlisted.
    for (zip_uint64_t i = 0; i < n; ++i) {
      const char* nome = zip_get_name(zip.za, i, ZIP_FL_ENC_GUESS);
      if (usada[i] || !nome || nome != a.nome) continue;
      usada[i] = true;
      conteudo = LerEntrada(zip.za, i, a.nome, limites.arquivo);
      // An unreadable entry adds nothing to the total; crossing the total refuses the whole
      // envelope instead of marking the file.
      if (conteudo) total += conteudo->size();
      if (total > limites.total)
        throw EEnvelope("Os arquivos do envelope passam de " + Bytes(limites.total) + ": envelope recusado.");
      break;
    }
    // A listed file with no entry, an unreadable entry, a wrong size or a different digest all
    // give false.
    a.confere = conteudo && conteudo->size() == a.tamanho && envelope::Sha256Hex(*conteudo) == a.sha256;
    // Non-matching content is dropped, so Conteudo and Extrair never hand it out; conteudos_ stays
    // parallel to arquivos_, holding nothing at that position.
    if (!a.confere) conteudo.reset();
    r.arquivos_.push_back(std::move(a));
    r.conteudos_.push_back(std::move(conteudo));
  }
  // Unclaimed entries are reported in archive order under their display names.
  for (zip_uint64_t i = 0; i < n; ++i)
    if (!usada[i]) r.naoListadas_.push_back(nomes[i]);
  return r;
}

// A seal that lists no files, in an archive holding only the seal, is reported as intact.
bool TLeitorEnvelope::Integro() const {
  if (!naoListadas_.empty()) return false;
  for (const auto& a : arquivos_)
    if (!a.confere) return false;
  return true;
}

// Linear search: when a name repeats, only its first field is returned.
std::optional<std::string> TLeitorEnvelope::Valor(std::string_view nome) const {
  for (const auto& c : campos_)
    if (c.nome == nome) return c.valor;
  return std::nullopt;
}

// The name is compared exactly, and the first listed file of that name decides the answer.
const std::string* TLeitorEnvelope::Conteudo(std::string_view nome) const {
  for (size_t i = 0; i < arquivos_.size(); ++i)
    if (arquivos_[i].nome == nome) return conteudos_[i] ? &*conteudos_[i] : nullptr;
  return nullptr;
}

std::vector<fs::path> TLeitorEnvelope::Extrair(const fs::path& pasta) const {
  // The throwing overload is used, so a folder that cannot be created raises
  // std::filesystem::filesystem_error.
  fs::create_directories(pasta);
  // The names are bare (checked when the seal was read). Every name is looked
  // at before anything is written: a link or a folder at one of them refuses
  // the extraction whole.
  for (size_t i = 0; i < arquivos_.size(); ++i)
    if (conteudos_[i])
      if (auto motivo = TArquivoSaida::Recusa(pasta / arquivos_[i].nome, true)) throw std::runtime_error(*motivo);
  // Second pass: files are written in seal order; if one fails, the files written before it stay
  // in place, and the failure is raised again as std::runtime_error with the same message.
  std::vector<fs::path> gravados;
  for (size_t i = 0; i < arquivos_.size(); ++i) {
    if (!conteudos_[i]) continue;
    const fs::path destino = pasta / arquivos_[i].nome;
    try {
      TArquivoSaida::Gravar(destino, *conteudos_[i], true);
    } catch (const EArquivoSaida& e) {
      throw std::runtime_error(e.what());
    }
    gravados.push_back(destino);
  }
  return gravados;
}

}  // namespace tuvo
