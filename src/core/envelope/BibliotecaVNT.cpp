/*
 * Keeps envelopes in memory in a map keyed by handle and writes each one as a ZIP archive on
 * request. The order of use is IniciaEnvelopador, then CriaEnvelopadorHandle, then inserts and
 * seal fields, then AtualizaMudancasEmEnvelope. Inserting reads and hashes the whole file, so
 * writing never touches the sources; writing puts the seal XML first, then the files in insertion
 * order. Every public operation runs inside Protegido.
 */
#include "envelope/BibliotecaVNT.h"

#include <zip.h>

#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "base/Texto.h"

namespace fs = std::filesystem;

namespace tuvo {

namespace {

using R = TBibliotecaVNT::Resultado;

int Codigo(R r) { return static_cast<int>(r); }

// Whether the text can travel in the seal's XML as it is: UTF-8 without NUL or
// the control characters XML 1.0 cannot hold (tab, line feed and carriage
// return are kept).
bool TextoDoSelo(std::string_view s) {
  // Bytes below 0x20 other than tab, LF and CR fail, and so does DEL; bytes from 0x80 up are left
  // to the UTF-8 check.
  for (const unsigned char c : s)
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return false;
  return texto::Utf8Valido(s);
}

// Runs one operation of the library; an escaping error is a failure result.
template <typename F>
int Protegido(F&& f) noexcept {
  // noexcept plus a catch-all means nothing escapes to the caller, whatever f throws.
  try {
    return f();
  } catch (...) {
    return Codigo(R::FalhaInterna);
  }
}

}  // namespace

int TBibliotecaVNT::IniciaEnvelopador(int modo, const std::string& pastaTrabalho) {
  return Protegido([&] {
    if (modo != 1) return Codigo(R::ModoDesconhecido);
    std::error_code ec;
    // The error_code form answers false on error, which counts as no folder; a later call may
    // replace the folder and keeps existing envelopes.
    if (pastaTrabalho.empty() || !fs::is_directory(pastaTrabalho, ec)) return Codigo(R::PastaInvalida);
    pasta_ = pastaTrabalho;
    iniciada_ = true;
    return Codigo(R::Ok);
  });
}

int TBibliotecaVNT::CriaEnvelopadorHandle() {
  return Protegido([&] {
    // 0 is the "no envelope" value the wrapper tests, since handles start at 1.
    if (!iniciada_) return 0;
    const int handle = proximoHandle_++;
    envelopes_[handle] = {};
    return handle;
  });
}

TBibliotecaVNT::TEnvelope* TBibliotecaVNT::Envelope(int handle) {
  const auto it = envelopes_.find(handle);
  // std::map nodes never move, so the returned pointer survives later insertions into envelopes_.
  return it == envelopes_.end() ? nullptr : &it->second;
}

int TBibliotecaVNT::InsereArquivo(int handle, const std::string& caminho, int operacao, const std::string& comentario) {
  return Protegido([&] { return Inserir(handle, caminho, operacao, comentario); });
}

int TBibliotecaVNT::Inserir(int handle, const std::string& caminho, int operacao, const std::string& comentario) {
  TEnvelope* env = Envelope(handle);
  if (!env) return Codigo(R::HandleInvalido);
  if (operacao != 3) return Codigo(R::OperacaoDesconhecida);
  // A comment that Aparar leaves empty, like the lone blank the wrapper sends, is stored as none.
  const std::string semComentario = texto::Aparar(comentario).empty() ? std::string() : comentario;
  // 0xFFFF is the longest ZIP entry comment, matching the 16-bit cast used when writing.
  if (!TextoDoSelo(semComentario) || semComentario.size() > 0xFFFF) return Codigo(R::TextoInvalido);

  fs::path arquivo(caminho);
  if (arquivo.is_relative()) arquivo = pasta_ / arquivo;
  std::error_code ec;
  if (caminho.empty() || !fs::is_regular_file(arquivo, ec)) return Codigo(R::ArquivoIlegivel);
  // Only the bare name enters the envelope, so files of the same name from two folders collide.
  const std::string nome = arquivo.filename().string();
  if (!envelope::NomeSimples(nome)) return Codigo(R::NomeInvalido);
  if (envelope::MesmoNome(nome, envelope::NomeSelo)) return Codigo(R::NomeRepetido);
  for (const auto& a : env->arquivos)
    if (envelope::MesmoNome(a.nome, nome)) return Codigo(R::NomeRepetido);

  const auto tamanho = fs::file_size(arquivo, ec);
  if (ec) return Codigo(R::ArquivoIlegivel);
  // Checked before reading: the file alone against limites_.arquivo, and the file plus what the
  // envelope holds against limites_.total. With a total of 100 and 60 held, a 50-byte file is
  // refused.
  uint64_t total = tamanho;
  for (const auto& a : env->arquivos) total += a.conteudo.size();
  if (tamanho > limites_.arquivo || total > limites_.total) return Codigo(R::ArquivoGrande);

  std::ifstream in(arquivo, std::ios::binary);
  if (!in) return Codigo(R::ArquivoIlegivel);
  std::string conteudo((std::istreambuf_iterator<char>(in)), {});
  // Checked again after reading, since the file may have grown after file_size.
  if (in.bad() || conteudo.size() > limites_.arquivo) return Codigo(R::ArquivoIlegivel);

  TArquivo novo;
  novo.nome = nome;
  novo.comentario = semComentario;
  novo.sha256 = envelope::Sha256Hex(conteudo);
  novo.conteudo = std::move(conteudo);
  // The entry is added only after every check, so a refused insert leaves the envelope as it was.
  env->arquivos.push_back(std::move(novo));
  return Codigo(R::Ok);
}

int TBibliotecaVNT::EscreveSeloDeEnvio(int handle, const std::string& nome, int indice, const std::string& valor) {
  return Protegido([&] {
    TEnvelope* env = Envelope(handle);
    if (!env) return Codigo(R::HandleInvalido);
    if (nome.empty()) return Codigo(R::CampoSemNome);
    if (!TextoDoSelo(nome) || !TextoDoSelo(valor)) return Codigo(R::TextoInvalido);
    env->campos.push_back({nome, indice, valor});
    return Codigo(R::Ok);
  });
}

int TBibliotecaVNT::AtualizaMudancasEmEnvelope(int handle, const std::string& caminho, int senha, int compressao,
                                               int substituir) {
  return Protegido([&] {
    const TEnvelope* env = Envelope(handle);
    if (!env) return Codigo(R::HandleInvalido);
    if (senha != 0 || compressao != 1 || substituir != 1) return Codigo(R::ArgumentosDesconhecidos);
    if (caminho.empty()) return Codigo(R::GravacaoFalhou);
    fs::path destino(caminho);
    if (destino.is_relative()) destino = pasta_ / destino;
    return Gravar(*env, destino);
  });
}

std::string TBibliotecaVNT::MontarSelo(const TEnvelope& env) const {
  pugi::xml_document doc;
  pugi::xml_node selo = doc.append_child("selo");
  selo.append_attribute("versao") = envelope::VersaoSelo;
  for (const auto& c : env.campos) {
    pugi::xml_node campo = selo.append_child("campo");
    campo.append_attribute("nome") = c.nome.c_str();
    campo.append_attribute("indice") = c.indice;
    // An empty value leaves the field element without text.
    if (!c.valor.empty()) campo.text().set(c.valor.c_str());
  }
  for (const auto& a : env.arquivos) {
    pugi::xml_node arquivo = selo.append_child("arquivo");
    arquivo.append_attribute("nome") = a.nome.c_str();
    arquivo.append_attribute("tamanho") = static_cast<unsigned long long>(a.conteudo.size());
    arquivo.append_attribute("sha256") = a.sha256.c_str();
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

int TBibliotecaVNT::Gravar(const TEnvelope& env, const fs::path& caminho) const {
  const std::string selo = MontarSelo(env);
  int erro = 0;
  // ZIP_TRUNCATE: whatever the path holds is replaced, never read or appended to.
  // libzip writes the archive to a temporary file beside the path and renames
  // it onto the path in zip_close, removing the temporary when that fails.
  zip_t* za = zip_open(caminho.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  if (!za) return Codigo(R::GravacaoFalhou);
  // The buffers stay alive until zip_close, which reads them.
  auto adicionar = [za](const std::string& nome, const std::string& dados, const std::string& comentario) {
    zip_source_t* fonte = zip_source_buffer(za, dados.data(), dados.size(), 0);
    if (!fonte) return false;
    const zip_int64_t i = zip_file_add(za, nome.c_str(), fonte, ZIP_FL_ENC_UTF_8);
    if (i < 0) {
      zip_source_free(fonte);
      return false;
    }
    const auto indice = static_cast<zip_uint64_t>(i);
    if (zip_set_file_compression(za, indice, ZIP_CM_DEFLATE, 9) != 0) return false;
    // The comment length fits in 16 bits because Inserir refuses longer comments.
    return comentario.empty() ||
           zip_file_set_comment(za, indice, comentario.data(), static_cast<zip_uint16_t>(comentario.size()),
                                ZIP_FL_ENC_UTF_8) == 0;
  };
  // The seal goes in first; && stops at the first failed entry and skips the rest.
  bool ok = adicionar(envelope::NomeSelo, selo, {});
  for (const auto& a : env.arquivos) ok = ok && adicionar(a.nome, a.conteudo, a.comentario);
  // zip_close leaves the archive open when it fails, so zip_discard frees it without writing, just
  // as after a failed entry.
  if (!ok || zip_close(za) != 0) {
    zip_discard(za);
    return Codigo(R::GravacaoFalhou);
  }
  return Codigo(R::Ok);
}

}  // namespace tuvo
