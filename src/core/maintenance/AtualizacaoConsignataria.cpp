#include "maintenance/AtualizacaoConsignataria.h"

#include <curl/curl.h>

#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "base/ArquivoSaida.h"
#include "base/Texto.h"
#include "persistence/IbxUtils.h"

namespace fs = std::filesystem;

namespace tuvo {

namespace {

std::mutex travaRecarga;
std::function<bool()>& Recarga() {
  static std::function<bool()> recarga;
  return recarga;
}

// The lines of a text, CR LF or LF, without their ends.
std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> r;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    r.push_back(std::move(l));
  }
  return r;
}

// Into the download's exclusive temporary; a failure stops the transfer.
size_t Escrever(char* dados, size_t tamanho, size_t n, void* saida) {
  try {
    static_cast<TArquivoSaida*>(saida)->Escrever(std::string_view(dados, tamanho * n));
    return tamanho * n;
  } catch (const EArquivoSaida&) {
    return 0;
  }
}

}  // namespace

TAtualizacaoConsignataria::TAtualizacaoConsignataria(TIbxUtils& sessao, fs::path pastaPrograma)
    : sessao_(sessao), pasta_(std::move(pastaPrograma)) {}

TAtualizacaoConsignataria::TConfiguracao TAtualizacaoConsignataria::LerConfiguracao(const fs::path& pasta) {
  TConfiguracao c;
  std::ifstream in(pasta / ArquivoConfiguracao, std::ios::binary);
  if (!in) return c;
  std::stringstream ss;
  ss << in.rdbuf();
  bool primeira = true;
  for (const auto& linha : Linhas(ss.str())) {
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

fs::path TAtualizacaoConsignataria::CopiaLocal() const { return pasta_ / configuracao_.arquivo; }

bool TAtualizacaoConsignataria::Falhar(const std::string& codigo, const std::string& detalhe) {
  codigoErro_ = codigo;
  detalhe_ = detalhe;
  return false;
}

bool TAtualizacaoConsignataria::Baixar(const std::string& endereco, const fs::path& destino) {
  static const bool iniciada = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!iniciada) return Falhar("0507", "libcurl não iniciou");
  // The earlier copy is replaced only by a whole download.
  std::optional<TArquivoSaida> arquivo;
  try {
    arquivo.emplace(destino, true);
  } catch (const EArquivoSaida& e) {
    return Falhar("0507", e.what());
  }
  CURL* curl = curl_easy_init();
  char erro[CURL_ERROR_SIZE] = "";
  curl_slist* cabecalhos = curl_slist_append(nullptr, "Accept: text/html, */*");
  curl_easy_setopt(curl, CURLOPT_URL, endereco.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabecalhos);
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // cookies accepted for the request
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  // The read timeout: stopped after one second without data.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, erro);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Escrever);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &*arquivo);
  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t conexao = 0;  // microseconds until connected; 0 when no connection was made
  curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &conexao);
  curl_easy_cleanup(curl);
  curl_slist_free_all(cabecalhos);
  const std::string motivo = *erro ? erro : curl_easy_strerror(rc);
  if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_COULDNT_RESOLVE_PROXY ||
      (rc == CURLE_OPERATION_TIMEDOUT && conexao == 0))
    return Falhar("0505", motivo);
  if (rc != CURLE_OK || status >= 400)
    return Falhar("0507", rc != CURLE_OK ? motivo : "HTTP " + std::to_string(status));
  try {
    arquivo->Confirmar();
  } catch (const EArquivoSaida& e) {
    return Falhar("0507", e.what());
  }
  return true;
}

void TAtualizacaoConsignataria::Gravar(const std::string& conteudo) {
  const std::string textoUtf8 = texto::Utf8Valido(conteudo) ? conteudo : texto::Win1252ParaUtf8(conteudo);
  std::set<std::string> existentes;
  auto r = sessao_.AbrirConsulta("SELECT CO_INSTITUICAO_CNSGTRA FROM ZQMTBT24_INSTITUICAO_CNSGTRA");
  for (; !r->Fim(); r->Proximo()) existentes.insert(r->Campo(0).AsString());
  int64_t numero = 0;
  for (const auto& linha : Linhas(textoUtf8)) {
    ++numero;
    if (texto::Aparar(linha).empty()) continue;
    const std::string codigo = texto::Aparar(texto::PrefixoUtf8(linha, 5));
    const std::string resto = linha.substr(texto::PrefixoUtf8(linha, 5).size());
    const std::string descricao = texto::Aparar(texto::PrefixoUtf8(resto, 70));
    if (codigo.empty()) throw std::runtime_error("linha " + std::to_string(numero) + ": sem código");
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
  }
}

bool TAtualizacaoConsignataria::Processar(const fs::path& arquivo) {
  codigoErro_.clear();
  detalhe_.clear();
  incluidas_ = alteradas_ = 0;
  Informar(50, "Processando Arquivo Baixado...");
  std::ifstream in(arquivo, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  if (!in && !in.eof()) return Falhar("0506", "não foi possível ler " + arquivo.string());
  Informar(80, "Atualizando informações de Instituição Consignatária.");
  try {
    sessao_.IniciarTransacao();
    Gravar(ss.str());
    sessao_.ConfirmarTransacao();
  } catch (const std::exception& e) {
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
  incluidas_ = alteradas_ = 0;
  Informar(0, "");
  Informar(10, "");
  configuracao_ = LerConfiguracao(pasta_);
  const std::string& nome = configuracao_.arquivo;
  if (configuracao_.servidor.empty() || nome.empty() || nome.find_first_of("/\\") != std::string::npos || nome == "." ||
      nome == "..")
    return Falhar("0507", std::string("servidor ou arquivo não configurado em ") + ArquivoConfiguracao);

  Informar(25, "Obtendo Arquivo do Servidor da TORVI.");
  if (!Baixar(configuracao_.servidor + nome, CopiaLocal())) return false;

  if (!Processar(CopiaLocal())) return false;

  Informar(95, "Concluindo Atualização.");
  {
    std::lock_guard<std::mutex> trava(travaRecarga);
    if (Recarga() && !Recarga()()) return Falhar("0504", "a lista de instituições não foi recarregada");
  }
  Informar(100, "Processo Finalizado com Sucesso.");
  return true;
}

}  // namespace tuvo
