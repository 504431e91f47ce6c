/*
 * Downloads the institutions file and loads it into ZQMTBT24_INSTITUICAO_CNSGTRA. Atualizar drives
 * a run: it reads the configuration, has Baixar stream the body into an exclusive file of the
 * working folder, copies that file over the local copy, hands it to Processar and finally calls
 * the list refill registered through DefinirRecargaLista. Each failing step goes through Falhar,
 * which records the code and detail and answers false, so every public entry clears those fields
 * first. The refill callback is one for the whole process, shared by every instance and guarded by
 * travaRecarga.
 */
#include "maintenance/AtualizacaoConsignataria.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

#include "base/ArquivoSaida.h"
#include "base/Texto.h"
#include "persistence/IbxUtils.h"

namespace fs = std::filesystem;

namespace tuvo {

namespace {

// Guards both the registration and the call of the refill, so a form cannot replace or clear it
// while Atualizar is calling it.
std::mutex travaRecarga;
// The callback lives in a function-local static, built on first use; an empty function means no
// form registered one.
std::function<bool()>& Recarga() {
  static std::function<bool()> recarga;
  return recarga;
}

constexpr size_t TamanhoMaximoConfiguracao = 64 * 1024;

// The lines of a text, CR LF or LF, without their ends.
std::vector<std::string> Linhas(const std::string& texto) {
  // getline drops each LF, and a last line without one still comes: "a\r\nb" gives "a" and "b",
  // while a text ending in LF gives no empty last line.
  std::vector<std::string> r;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    r.push_back(std::move(l));
  }
  return r;
}

// Each line of a stream, CR LF or LF, without its end; false when `linha`
// answers false.
template <class Linha>
bool PercorrerLinhas(std::istream& in, Linha&& linha) {
  // Stops at the first false and leaves the stream mid-way; a caller reading again must clear and
  // rewind it first.
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!linha(l)) return false;
  }
  return true;
}

// "60 s", "1500 ms".
std::string Duracao(std::chrono::milliseconds t) {
  return t.count() % 1000 == 0 ? std::to_string(t.count() / 1000) + " s" : std::to_string(t.count()) + " ms";
}

// A body being written into its file, within the size limit.
struct TDestinoDownload {
  // -1 means no file is open; Baixar sets it back to -1 once it has closed the file, so descartar
  // does not close it twice.
  int fd = -1;
  uint64_t limite = 0;
  uint64_t escritos = 0;
  // These two flags tell apart why Escrever answered 0, since libcurl reports both cases as one
  // write error.
  bool excedeu = false;
  bool falhou = false;
};

// libcurl's write callback: tamanho times n bytes per call, and any answer other than that count
// stops the transfer. The limit is checked before a byte of the block is written, so the file
// never holds more than limite bytes: with limite 8 MiB (8,388,608) and 8,388,000 written, a block
// of 1,000 is refused whole.
size_t Escrever(char* dados, size_t tamanho, size_t n, void* destino) {
  auto& d = *static_cast<TDestinoDownload*>(destino);
  const size_t total = tamanho * n;
  if (d.escritos + total > d.limite) {
    d.excedeu = true;
    return 0;  // ends the transfer
  }
  // write may take only part of the block; the loop repeats until all of it is written, retrying
  // after EINTR, and a 0 or any other error marks the failure.
  for (size_t feito = 0; feito < total;) {
    const ssize_t k = ::write(d.fd, dados + feito, total - feito);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      d.falhou = true;
      return 0;
    }
    feito += static_cast<size_t>(k);
  }
  d.escritos += total;
  return total;
}

// A new file of its own in `pasta`, created exclusively (never through a
// link); -1 when none could be made.
int CriarExclusivo(const fs::path& pasta, const std::string& prefixo, fs::path& caminho, mode_t modo) {
  std::random_device aleatorio;
  // A name already taken (EEXIST) tries another random suffix, up to 100 times; any other error
  // ends at once with -1 and errno set.
  for (int tentativa = 0; tentativa < 100; ++tentativa) {
    caminho = pasta / (prefixo + std::to_string(aleatorio()));
    // O_EXCL makes the call fail rather than open an existing file, O_NOFOLLOW refuses a final
    // symbolic link, and the mode applies only to the file created here.
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Replaces `destino` by a copy of `origem` through the shared output writer:
// an exclusive temporary beside it, renamed over it when complete.
bool Copiar(const fs::path& origem, const fs::path& destino) {
  // Concluir finishes the copy before Confirmar; any EArquivoSaida, raised by one of the three
  // steps, turns into false.
  try {
    TArquivoSaida saida(destino, true);
    saida.CopiarDe(origem);
    saida.Concluir();
    saida.Confirmar();
    return true;
  } catch (const EArquivoSaida&) {
    return false;
  }
}

}  // namespace

TAtualizacaoConsignataria::TAtualizacaoConsignataria(TIbxUtils& sessao, fs::path pastaPrograma, fs::path pastaTrabalho,
                                                     TLimitesDownload limites)
    : sessao_(sessao), pasta_(std::move(pastaPrograma)), trabalho_(std::move(pastaTrabalho)), limites_(limites) {}

TAtualizacaoConsignataria::TConfiguracao TAtualizacaoConsignataria::LerConfiguracao(const fs::path& pasta) {
  TConfiguracao c;
  std::ifstream in(pasta / ArquivoConfiguracao, std::ios::binary);
  if (!in) return c;
  // One byte more than the limit is read: a file above 64 KiB fills the buffer, gcount exceeds the
  // limit and the empty configuration comes back, as for a missing file.
  std::string conteudo(TamanhoMaximoConfiguracao + 1, '\0');
  in.read(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
  if (in.bad() || static_cast<size_t>(in.gcount()) > TamanhoMaximoConfiguracao) return c;
  conteudo.resize(static_cast<size_t>(in.gcount()));
  bool primeira = true;
  // Every non-blank line after the first overwrites arquivo, so the last wins: lines "srv", "",
  // "a.txt", "b.txt" give servidor "srv" and arquivo "b.txt".
  for (const auto& linha : Linhas(conteudo)) {
    const std::string l = texto::Aparar(linha);
    if (l.empty()) continue;
    if (primeira)
      c.servidor = l;
    else
      c.arquivo = l;
    primeira = false;
  }
  return c;
}

void TAtualizacaoConsignataria::DefinirRecargaLista(std::function<bool()> recarga) {
  std::lock_guard<std::mutex> trava(travaRecarga);
  Recarga() = std::move(recarga);
}

// Depends on configuracao_, which Atualizar fills; before that, arquivo is empty and the result is
// the program folder itself.
fs::path TAtualizacaoConsignataria::CopiaLocal() const { return pasta_ / configuracao_.arquivo; }

// Always false, so a caller can return its result directly.
bool TAtualizacaoConsignataria::Falhar(const std::string& codigo, const std::string& detalhe) {
  codigoErro_ = codigo;
  detalhe_ = detalhe;
  return false;
}

bool TAtualizacaoConsignataria::Baixar(const std::string& endereco, fs::path& destino) {
  // A function-local static: curl_global_init runs once per process, on the first download, and
  // its failure is kept for every later call.
  static const bool iniciada = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!iniciada) return Falhar("0507", "libcurl não iniciou");
  // From an https address only to https; from http to http or https; never to
  // another scheme.
  const std::string minusculo = texto::Minusculas(endereco.substr(0, 8));
  const bool seguro = texto::ComecaCom(minusculo, "https://");
  if (!seguro && !texto::ComecaCom(minusculo, "http://"))
    return Falhar("0507", "o endereço do servidor não começa por http:// nem https://");

  TDestinoDownload corpo;
  corpo.limite = limites_.tamanho;
  // The file exists from here on, so every failure below must go through descartar to remove it.
  corpo.fd = CriarExclusivo(trabalho_, "consignatarias-", destino, 0600);
  if (corpo.fd < 0) return Falhar("0507", "não foi possível gravar em " + trabalho_.string());
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> cabecalhos(
      curl_slist_append(nullptr, "Accept: text/html, */*"), curl_slist_free_all);
  char erro[CURL_ERROR_SIZE] = "";
  // Closes the body file if it is still open, removes it and records the failure, keeping the rule
  // that a failed download leaves nothing on disk.
  const auto descartar = [&](const std::string& codigo, const std::string& motivo) {
    if (corpo.fd >= 0) ::close(corpo.fd);
    corpo.fd = -1;
    ::unlink(destino.c_str());
    return Falhar(codigo, motivo);
  };
  if (!curl || !cabecalhos) return descartar("0507", "libcurl não iniciou");

  // Every option must take: a limit that did not is a download without it.
  CURLcode recusada = CURLE_OK;
  const char* nomeRecusada = "";
  // After the first refusal the remaining options are not set, and the refused one's name goes
  // into the message; auto passes each value with its own type, as curl_easy_setopt's variable
  // arguments need.
  const auto definir = [&](CURLoption opcao, const char* nome, auto valor) {
    if (recusada != CURLE_OK) return;
    recusada = curl_easy_setopt(curl.get(), opcao, valor);
    if (recusada != CURLE_OK) nomeRecusada = nome;
  };
  // One list for the request and its redirections: from https only https, from http either.
  const char* protocolos = seguro ? "https" : "http,https";
  definir(CURLOPT_ERRORBUFFER, "ERRORBUFFER", erro);
  definir(CURLOPT_URL, "URL", endereco.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85: the protocols by name
  definir(CURLOPT_PROTOCOLS_STR, "PROTOCOLS_STR", protocolos);
  definir(CURLOPT_REDIR_PROTOCOLS_STR, "REDIR_PROTOCOLS_STR", protocolos);
#else
  const long bits = seguro ? CURLPROTO_HTTPS : CURLPROTO_HTTP | CURLPROTO_HTTPS;
  definir(CURLOPT_PROTOCOLS, "PROTOCOLS", bits);
  definir(CURLOPT_REDIR_PROTOCOLS, "REDIR_PROTOCOLS", bits);
#endif
  definir(CURLOPT_FOLLOWLOCATION, "FOLLOWLOCATION", 1L);
  definir(CURLOPT_MAXREDIRS, "MAXREDIRS", limites_.redirecionamentos);
  definir(CURLOPT_HTTPHEADER, "HTTPHEADER", cabecalhos.get());
  definir(CURLOPT_COOKIEFILE, "COOKIEFILE", "");  // cookies accepted for the request
  definir(CURLOPT_CONNECTTIMEOUT_MS, "CONNECTTIMEOUT_MS", static_cast<long>(limites_.conexao.count()));
  definir(CURLOPT_TIMEOUT_MS, "TIMEOUT_MS", static_cast<long>(limites_.tempoTotal.count()));
  definir(CURLOPT_LOW_SPEED_LIMIT, "LOW_SPEED_LIMIT", limites_.velocidadeMinima);
  definir(CURLOPT_LOW_SPEED_TIME, "LOW_SPEED_TIME", static_cast<long>(limites_.tempoVelocidadeMinima.count()));
  // A body whose stated length passes the limit is refused before any of it
  // comes; one that does not state it, when it passes (Escrever).
  definir(CURLOPT_MAXFILESIZE_LARGE, "MAXFILESIZE_LARGE", static_cast<curl_off_t>(limites_.tamanho));
  definir(CURLOPT_NOSIGNAL, "NOSIGNAL", 1L);
  definir(CURLOPT_WRITEFUNCTION, "WRITEFUNCTION", Escrever);
  definir(CURLOPT_WRITEDATA, "WRITEDATA", static_cast<void*>(&corpo));
  // Only a non-empty path replaces libcurl's default authorities.
  if (!Autoridades.empty()) definir(CURLOPT_CAINFO, "CAINFO", Autoridades.c_str());
  if (recusada != CURLE_OK)
    return descartar("0507",
                     std::string("libcurl recusou a opção ") + nomeRecusada + ": " + curl_easy_strerror(recusada));

  const CURLcode rc = curl_easy_perform(curl.get());
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  curl_off_t conexao = 0;  // microseconds until connected; 0 when no connection was made
  curl_easy_getinfo(curl.get(), CURLINFO_CONNECT_TIME_T, &conexao);
  curl_off_t total = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_TOTAL_TIME_T, &total);
  // The address last asked for: the refused target of a redirection.
  const char* efetivo = nullptr;
  curl_easy_getinfo(curl.get(), CURLINFO_EFFECTIVE_URL, &efetivo);
  // True only when no block failed and both fsync and close succeeded; it is judged last, after
  // curl's own result and the HTTP status.
  const bool gravou = !corpo.falhou && ::fsync(corpo.fd) == 0 && ::close(corpo.fd) == 0;
  corpo.fd = -1;

  const std::string motivo = *erro ? erro : curl_easy_strerror(rc);
  // Checked before any other code: Escrever's refusal ends the transfer with a write error, which
  // must be reported as the limit, not as a generic failure.
  if (corpo.excedeu || rc == CURLE_FILESIZE_EXCEEDED) {
    recusado_ = true;
    return descartar("0507", "o arquivo passa do limite de " + texto::TamanhoBytes(limites_.tamanho));
  }
  if (rc == CURLE_TOO_MANY_REDIRECTS) {
    recusado_ = true;
    return descartar("0507", "mais de " + std::to_string(limites_.redirecionamentos) + " redirecionamentos");
  }
  if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
    // The address's own scheme was checked above: a redirection took it elsewhere.
    recusado_ = true;
    return descartar("0507", std::string("redirecionamento não permitido (") + protocolos +
                                 " somente): " + texto::PrefixoUtf8(texto::ParaUtf8(efetivo ? efetivo : ""), 200));
  }
  // A timeout with no connect time means the connection never came, so it joins the connectivity
  // failures under 0505.
  if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_COULDNT_RESOLVE_PROXY ||
      (rc == CURLE_OPERATION_TIMEDOUT && conexao == 0))
    return descartar("0505", motivo);
  if (rc == CURLE_OPERATION_TIMEDOUT) {
    // curl ends both with one code: the overall time reached, or too slow.
    if (total + 10000 >= static_cast<curl_off_t>(limites_.tempoTotal.count()) * 1000)
      return descartar("0507", "o download passou do tempo limite de " + Duracao(limites_.tempoTotal));
    return descartar("0507", "o servidor enviou menos de " + std::to_string(limites_.velocidadeMinima) +
                                 " byte(s)/s durante " + std::to_string(limites_.tempoVelocidadeMinima.count()) + " s");
  }
  if (rc != CURLE_OK) return descartar("0507", motivo);
  // An error status such as 404 still completes as CURLE_OK, since no fail-on-error option is set,
  // so the status is checked here.
  if (status < 200 || status > 299) return descartar("0507", "HTTP " + std::to_string(status));
  if (!gravou) return descartar("0507", "erro de gravação em " + destino.string());
  return true;
}

// Counters and errors are reset on entry, since Processar can be called on its own, without
// Atualizar.
bool TAtualizacaoConsignataria::Processar(const fs::path& arquivo) {
  codigoErro_.clear();
  detalhe_.clear();
  incluidas_ = alteradas_ = 0;
  Informar(50, "Processando Arquivo Baixado...");
  std::ifstream in(arquivo, std::ios::binary);
  std::error_code ec;
  const auto tamanho = fs::file_size(arquivo, ec);
  if (!in || ec) return Falhar("0506", "não foi possível ler " + arquivo.string());
  // The same size limit as the download, so a file given directly is held to it too.
  if (tamanho > limites_.tamanho)
    return Falhar("0506", arquivo.filename().string() + " passa do limite de " + texto::TamanhoBytes(limites_.tamanho));
  // The whole text is UTF-8 when every line is (a line break never falls inside
  // a UTF-8 character); else it is Windows-1252.
  const bool utf8 = PercorrerLinhas(in, [](const std::string& l) { return texto::Utf8Valido(l); });
  if (in.bad()) return Falhar("0506", "não foi possível ler " + arquivo.string());
  // After the first pass the stream is at its end with eofbit and failbit set; clear comes before
  // seekg, which would otherwise not move.
  in.clear();
  in.seekg(0);
  Informar(80, "Atualizando informações de Instituição Consignatária.");
  try {
    sessao_.IniciarTransacao();
    // Holds every code in the table before the run, and each inserted code is added: a code
    // repeated in the file is inserted once, then updated, so "12 A" followed by "12 B" leaves
    // 00012 described as "B" with one inclusion and one change.
    std::set<std::string> existentes;
    auto r = sessao_.AbrirConsulta("SELECT CO_INSTITUICAO_CNSGTRA FROM ZQMTBT24_INSTITUICAO_CNSGTRA");
    for (; !r->Fim(); r->Proximo()) existentes.insert(r->Campo(0).AsString());
    int64_t numero = 0;
    PercorrerLinhas(in, [&](const std::string& lida) {
      ++numero;
      const std::string linha = utf8 ? lida : texto::Win1252ParaUtf8(lida);
      if (texto::Aparar(linha).empty()) return true;
      const std::string inicio = texto::PrefixoUtf8(linha, 5);
      const std::string codigo = texto::Aparar(inicio);
      const std::string descricao =
          texto::Aparar(texto::PrefixoUtf8(std::string_view(linha).substr(inicio.size()), 70));
      if (codigo.empty()) throw std::runtime_error("linha " + std::to_string(numero) + ": sem código");
      // "12" becomes "00012", the form the table's codes are compared in.
      const std::string completo = texto::CompletarZeros(codigo, 5);
      if (existentes.count(completo)) {
        sessao_.ExecutarParametros(
            "UPDATE ZQMTBT24_INSTITUICAO_CNSGTRA SET DE_INSTITUICAO_CNSGTRA = ? WHERE CO_INSTITUICAO_CNSGTRA = ?",
            {descricao, completo});
        ++alteradas_;
      } else {
        sessao_.ExecutarParametros(
            "INSERT INTO ZQMTBT24_INSTITUICAO_CNSGTRA (CO_INSTITUICAO_CNSGTRA, DE_INSTITUICAO_CNSGTRA) VALUES (?, ?)",
            {completo, descricao});
        existentes.insert(completo);
        ++incluidas_;
      }
      return true;
    });
    if (in.bad()) throw std::runtime_error("não foi possível ler " + arquivo.string());
    sessao_.ConfirmarTransacao();
  } catch (const std::exception& e) {
    // Any exception (an empty code, a read error or a database refusal) undoes the whole
    // transaction and zeroes both counters; a failing rollback is swallowed so the first error
    // stays reported.
    if (sessao_.EmTransacao()) {
      try {
        sessao_.DesfazerTransacao();
      } catch (...) {
      }
    }
    incluidas_ = alteradas_ = 0;
    return Falhar("0506", e.what());
  }
  return true;
}

bool TAtualizacaoConsignataria::Atualizar() {
  codigoErro_.clear();
  detalhe_.clear();
  // Only Baixar sets recusado_, so it is reset only here.
  recusado_ = false;
  incluidas_ = alteradas_ = 0;
  Informar(0, "");
  Informar(10, "");
  configuracao_ = LerConfiguracao(pasta_);
  const std::string& nome = configuracao_.arquivo;
  // A name holding a slash, a backslash, "." or ".." is refused, so the local copy stays inside
  // the program folder and the address only gets a plain file name appended.
  if (configuracao_.servidor.empty() || nome.empty() || nome.find_first_of("/\\") != std::string::npos || nome == "." ||
      nome == "..")
    return Falhar("0507", std::string("servidor ou arquivo não configurado em ") + ArquivoConfiguracao);

  Informar(25, "Obtendo Arquivo do Servidor da TORVI.");
  // The body lives in the working folder while it is checked and read; it
  // never outlives this run.
  fs::path baixado;
  if (!Baixar(configuracao_.servidor + nome, baixado)) return false;
  // Removes the download on every return from here on, success included; it holds a reference to
  // baixado, which is declared before it and so outlives it.
  struct TApagar {
    const fs::path& caminho;
    ~TApagar() { ::unlink(caminho.c_str()); }
  } apagar{baixado};
  // The copy comes before processing, so the local copy is replaced even when Processar then
  // refuses a line.
  if (!Copiar(baixado, CopiaLocal())) return Falhar("0507", "não foi possível gravar " + CopiaLocal().string());

  if (!Processar(baixado)) return false;

  Informar(95, "Concluindo Atualização.");
  {
    std::lock_guard<std::mutex> trava(travaRecarga);
    // The lock is held during the call; the table is already committed, so a false here reports
    // 0504 without undoing the update.
    if (Recarga() && !Recarga()()) return Falhar("0504", "a lista de instituições não foi recarregada");
  }
  Informar(100, "Processo Finalizado com Sucesso.");
  return true;
}

}  // namespace tuvo
