// envelope show FILE [--json] [--extract DIR]: the seal fields and files of a
// sealed envelope, whether each file still matches its seal and the entries the
// seal does not list; --extract writes the matching files into DIR. Exit status
// 0 when every file matches and nothing is unlisted, 2 otherwise, 1 when the
// file is not an envelope (or DIR cannot be written). No database is opened.
// What the envelope names is its sender's text: on a terminal its control
// characters are shown escaped; the JSON output escapes them always.
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Cli.h"
#include "EscritaJson.h"
#include "Json.h"
#include "TextoTerminal.h"
#include "envelope/EEnvelope.h"
#include "envelope/LeitorEnvelope.h"

namespace fs = std::filesystem;

namespace tuvo::cli {

namespace {

void ImprimirJson(const TLeitorEnvelope& env, const std::optional<std::vector<fs::path>>& extraidos) {
  TEscritaJson campos = TEscritaJson::Lista();
  for (const auto& c : env.Campos())
    campos.ItemJson(
        TEscritaJson::Objeto().Texto("name", c.nome).Inteiro("index", c.indice).Texto("value", c.valor).Escrever());
  TEscritaJson arquivos = TEscritaJson::Lista();
  for (const auto& a : env.Arquivos())
    arquivos.ItemJson(TEscritaJson::Objeto()
                          .Texto("name", a.nome)
                          .Inteiro("size", static_cast<int64_t>(a.tamanho))
                          .Texto("sha256", a.sha256)
                          .Logico("ok", a.confere)
                          .Escrever());
  TEscritaJson s = TEscritaJson::Objeto();
  s.Json("fields", campos.Escrever())
      .Json("files", arquivos.Escrever())
      .Json("unlisted", ListaTextosJson(env.EntradasNaoListadas()));
  if (extraidos) {
    std::vector<std::string> nomes;
    for (const auto& e : *extraidos) nomes.push_back(e.string());
    s.Json("extracted", ListaTextosJson(nomes));
  }
  std::cout << s.Escrever() << "\n";
}

// Names and values come from the envelope: written through
// EscreverTextoExterno, escaped on a terminal.
void ImprimirTexto(const TLeitorEnvelope& env, const std::optional<std::vector<fs::path>>& extraidos) {
  std::ostringstream s;
  s << "Campos do selo: " << env.Campos().size() << "\n";
  for (const auto& c : env.Campos()) s << "  " << c.nome << " [" << c.indice << "] = " << c.valor << "\n";
  s << "Arquivos: " << env.Arquivos().size() << "\n";
  for (const auto& a : env.Arquivos())
    s << "  " << a.nome << "  " << a.tamanho << " bytes  sha256 " << a.sha256 << "  "
      << (a.confere ? "confere" : "NÃO CONFERE") << "\n";
  if (!env.EntradasNaoListadas().empty()) {
    s << "Entradas fora do selo: " << env.EntradasNaoListadas().size() << "\n";
    for (const auto& n : env.EntradasNaoListadas()) s << "  " << n << "\n";
  }
  if (extraidos)
    for (const auto& p : *extraidos) s << "Extraído: " << p.string() << "\n";
  s << (env.Integro() ? "Envelope íntegro.\n"
                      : "Envelope NÃO íntegro: arquivo alterado ou ausente, ou entrada fora do selo.\n");
  EscreverTextoExterno(s.str());
}

}  // namespace

int ComandoEnvelope(TOpcoes& o) {
  auto& args = o.argumentos;
  const char* uso = "Uso: tuvo-cli envelope show ARQUIVO [--json] [--extract PASTA]\n";
  std::optional<std::string> pastaExtracao;
  bool json = false;
  try {
    pastaExtracao = TirarOpcao(args, "--extract");
    json = TirarChave(args, "--json");
  } catch (const std::runtime_error&) {
    std::cerr << uso;
    return SaidaErro;
  }
  if (args.size() != 2 || args[0] != "show" || (pastaExtracao && pastaExtracao->empty())) {
    std::cerr << uso;
    return SaidaErro;
  }
  try {
    const TLeitorEnvelope env = TLeitorEnvelope::LerArquivo(args[1]);
    std::optional<std::vector<fs::path>> extraidos;
    if (pastaExtracao) extraidos = env.Extrair(*pastaExtracao);
    if (json)
      ImprimirJson(env, extraidos);
    else
      ImprimirTexto(env, extraidos);
    return env.Integro() ? SaidaOk : SaidaRecusado;
  } catch (const EEnvelope& e) {
    // The message may quote an entry's name.
    EscreverTextoExterno(std::cerr, args[1] + ": " + e.what() + "\n", ErroEhTerminal());
  } catch (const std::exception& e) {
    EscreverTextoExterno(std::cerr, std::string(e.what()) + "\n", ErroEhTerminal());
  }
  return SaidaErro;
}

}  // namespace tuvo::cli
