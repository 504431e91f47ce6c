// The layers of the program, checked on its sources: each folder of src/ may
// include only its own headers and those of the folders beneath it, and the
// process-wide objects (global::) are read only at the top of the core and in
// the shells. Includes that still break the table are listed, one file per
// folder, in tests/fixtures/camadas/<folder>.txt, and the core files below app/
// that still read global:: in tests/fixtures/camadas/globais.txt: a new break
// fails, and so does a listed one that is gone (take it off the list).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kFontes = fs::path(TUVO_SOURCE_DIR) / "src";
const fs::path kListas = fs::path(TUVO_SOURCE_DIR) / "tests" / "fixtures" / "camadas";

using TPastas = std::set<std::string>;

// The table: a folder of src/ and the folders it may include besides its own.
// Third-party and standard headers (angle brackets) are free.
const std::map<std::string, TPastas>& Permitidas() {
  static const std::map<std::string, TPastas> tabela = [] {
    const TPastas ui = {"core/base"};
    const TPastas persistencia = {"core/base", "core/ui"};
    TPastas dominio = persistencia;
    dominio.insert("core/persistence");
    TPastas sobreDominio = dominio;
    sobreDominio.insert("core/domain");
    TPastas arquivos = sobreDominio;
    arquivos.insert({"core/calculation", "core/records", "core/envelope", "core/tree"});
    TPastas relatorios = arquivos;
    relatorios.insert("core/files");
    TPastas fluxos = relatorios;
    fluxos.insert({"core/reports", "core/maintenance"});
    TPastas topo = fluxos;
    topo.insert("core/flows");
    TPastas amostras = topo;
    amostras.insert("core/app");
    const TPastas cascas = {"core/base",  "core/ui",  "core/domain", "core/tree", "core/reports",
                            "core/flows", "core/app", "amostras",    "reports"};
    return std::map<std::string, TPastas>{
        {"core/base", {}},
        {"core/ui", ui},
        {"core/persistence", persistencia},
        {"core/domain", dominio},
        {"core/calculation", sobreDominio},
        {"core/records", sobreDominio},
        {"core/envelope", {"core/base", "core/ui"}},
        {"core/tree", sobreDominio},
        {"core/files", arquivos},
        {"core/reports", relatorios},
        {"core/maintenance", relatorios},
        {"core/flows", fluxos},
        {"core/app", topo},
        {"gui", cascas},
        {"cli", cascas},
        {"reports", {"core/base", "core/ui", "core/reports"}},
        {"amostras", amostras},
    };
  }();
  return tabela;
}

// The folder a source belongs to: core/<layer> or the first folder under src/.
std::string PastaDe(const fs::path& relativo) {
  auto parte = relativo.begin();
  std::string primeira = parte->string();
  if (primeira != "core") return primeira;
  ++parte;
  return "core/" + parte->string();
}

bool EhFonte(const fs::path& caminho) {
  const auto extensao = caminho.extension();
  return extensao == ".h" || extensao == ".cpp";
}

std::vector<fs::path> Fontes() {
  std::vector<fs::path> fontes;
  for (const auto& entrada : fs::recursive_directory_iterator(kFontes))
    if (entrada.is_regular_file() && EhFonte(entrada.path())) fontes.push_back(entrada.path());
  std::sort(fontes.begin(), fontes.end());
  return fontes;
}

// The folder an include names, or empty when it is a file of the includer's own
// folder or not a file of src/. Own files are included without a folder; in the
// painting folder (src/reports) "reports/X.h" names the core's report models.
std::string PastaIncluida(const fs::path& fonte, const std::string& pastaFonte, const std::string& cabecalho) {
  if (fs::exists(fonte.parent_path() / cabecalho)) return {};
  const auto primeira = fs::path(cabecalho).begin()->string();
  if (pastaFonte == "reports" && primeira == "reports") return "core/reports";
  if (fs::exists(kFontes / "core" / cabecalho)) return "core/" + primeira;
  if (fs::exists(kFontes / cabecalho)) return primeira;
  if (fs::exists(kFontes / "reports" / cabecalho)) return "reports";
  return {};
}

// "file header" for every include that breaks the table.
std::set<std::string> Quebras() {
  static const std::regex inclusao(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::set<std::string> quebras;
  for (const auto& fonte : Fontes()) {
    const auto relativo = fs::relative(fonte, kFontes);
    const auto pasta = PastaDe(relativo);
    const auto& permitidas = Permitidas().at(pasta);
    std::ifstream entrada(fonte);
    std::string linha;
    std::smatch achado;
    while (std::getline(entrada, linha)) {
      if (!std::regex_search(linha, achado, inclusao)) continue;
      const auto alvo = PastaIncluida(fonte, pasta, achado[1].str());
      if (alvo.empty() || alvo == pasta || permitidas.count(alvo)) continue;
      quebras.insert(relativo.generic_string() + " " + achado[1].str());
    }
  }
  return quebras;
}

// Lines of a list, without blanks and # comments.
std::vector<std::string> LinhasLista(const fs::path& arquivo) {
  std::vector<std::string> linhas;
  std::ifstream entrada(arquivo);
  std::string linha;
  while (std::getline(entrada, linha)) {
    while (!linha.empty() && (linha.back() == ' ' || linha.back() == '\r')) linha.pop_back();
    if (!linha.empty() && linha.front() != '#') linhas.push_back(linha);
  }
  return linhas;
}

std::string NomeLista(const std::string& pasta) {
  std::string nome = pasta;
  std::replace(nome.begin(), nome.end(), '/', '-');
  return nome + ".txt";
}

// The code of a source without its comments and string literals, so that a
// comment that names global:: is not counted.
std::string SemComentarios(const std::string& texto) {
  std::string codigo;
  codigo.reserve(texto.size());
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto.compare(i, 2, "//") == 0) {
      while (i < texto.size() && texto[i] != '\n') ++i;
      codigo += '\n';
    } else if (texto.compare(i, 2, "/*") == 0) {
      const auto fim = texto.find("*/", i + 2);
      i = fim == std::string::npos ? texto.size() : fim + 1;
    } else if (texto[i] == '"' || texto[i] == '\'') {
      const char aspa = texto[i];
      for (++i; i < texto.size() && texto[i] != aspa; ++i)
        if (texto[i] == '\\') ++i;
    } else {
      codigo += texto[i];
    }
  }
  return codigo;
}

size_t Ocorrencias(const std::string& texto, const std::string& palavra) {
  size_t n = 0;
  for (auto pos = texto.find(palavra); pos != std::string::npos; pos = texto.find(palavra, pos + 1)) ++n;
  return n;
}

TEST(Camadas, EveryFolderOfTheSourcesHasItsPlaceInTheTable) {
  std::set<std::string> semLugar;
  for (const auto& fonte : Fontes()) {
    const auto pasta = PastaDe(fs::relative(fonte, kFontes));
    if (!Permitidas().count(pasta)) semLugar.insert(pasta);
  }
  EXPECT_TRUE(semLugar.empty()) << "folders the layer table does not place: " << ::testing::PrintToString(semLugar);
}

TEST(Camadas, NoIncludeGoesUpTheStackBeyondTheListedOnes) {
  const auto quebras = Quebras();
  std::set<std::string> listadas;
  for (const auto& [pasta, _] : Permitidas())
    for (const auto& linha : LinhasLista(kListas / NomeLista(pasta))) listadas.insert(linha);

  std::ostringstream novas, resolvidas;
  for (const auto& quebra : quebras)
    if (!listadas.count(quebra)) novas << "\n  " << quebra;
  for (const auto& listada : listadas)
    if (!quebras.count(listada)) resolvidas << "\n  " << listada;
  EXPECT_TRUE(novas.str().empty()) << "includes that break the layers (include from a lower folder, "
                                      "or move the code to the layer it belongs to):"
                                   << novas.str();
  EXPECT_TRUE(resolvidas.str().empty())
      << "listed includes that no longer break the layers: take them off tests/fixtures/camadas:" << resolvidas.str();
}

TEST(Camadas, OnlyTheTopOfTheCoreReadsTheProcessWideObjects) {
  std::map<std::string, size_t> listadas;
  for (const auto& linha : LinhasLista(kListas / "globais.txt")) {
    std::istringstream campos(linha);
    std::string arquivo;
    size_t n = 0;
    campos >> arquivo >> n;
    listadas[arquivo] = n;
  }
  std::ostringstream mais, menos;
  std::set<std::string> vistas;
  for (const auto& fonte : Fontes()) {
    const auto relativo = fs::relative(fonte, kFontes);
    const auto pasta = PastaDe(relativo);
    if (pasta.rfind("core/", 0) != 0 || pasta == "core/app") continue;
    std::ifstream entrada(fonte);
    std::stringstream texto;
    texto << entrada.rdbuf();
    const auto n = Ocorrencias(SemComentarios(texto.str()), "global::");
    const auto nome = relativo.generic_string();
    const auto listada = listadas.count(nome) ? listadas.at(nome) : 0;
    if (listadas.count(nome)) vistas.insert(nome);
    if (n > listada) mais << "\n  " << nome << ": " << n << " (listed " << listada << ")";
    if (n < listada) menos << "\n  " << nome << ": " << n << " (listed " << listada << ")";
  }
  for (const auto& [arquivo, n] : listadas)
    if (!vistas.count(arquivo)) menos << "\n  " << arquivo << ": gone (listed " << n << ")";
  EXPECT_TRUE(mais.str().empty()) << "core files below app/ that read global:: (pass what they need in):" << mais.str();
  EXPECT_TRUE(menos.str().empty()) << "lower the counts in tests/fixtures/camadas/globais.txt:" << menos.str();
}

}  // namespace
