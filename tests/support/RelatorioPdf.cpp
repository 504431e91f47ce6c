/*
 * Gets a PDF's text, word positions and bar codes by running pdftotext, pdftoppm and zbarimg
 * through the shell and reading their standard output; a missing tool or a failing command yields
 * empty or short output rather than an error. Golden comparison reads or, when asked through the
 * environment, rewrites files under the fixtures folder. TTesteRelatorioCli gives each test its
 * own program folder in SetUp; Rodar sets `pdf_` and writes "saida.txt" and "erros.txt", which
 * Saida and Erros read back.
 */
#include "RelatorioPdf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "BancoTeste.h"
#include "ExecucaoCli.h"

namespace tuvo::teste {

namespace fs = std::filesystem;

namespace {

// Reads until end of file; the command's exit status is discarded, so a failure shows only as
// missing text.
std::string Saida(const std::string& comando) {
  std::string r;
  FILE* f = ::popen(comando.c_str(), "r");
  if (!f) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) r.append(buf, n);
  ::pclose(f);
  return r;
}

}  // namespace

std::string TextoPdf(const fs::path& pdf) { return Saida("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null"); }

std::vector<std::pair<std::string, double>> VaosAposRotulos(const fs::path& pdf) {
  struct TPalavra {
    double x0, y0, x1;
    std::string texto;
  };
  std::vector<TPalavra> palavras;
  std::istringstream linhas(Saida("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null"));
  // The value is parsed from just after `nome="`; stod stops at the closing quote, and an absent
  // attribute gives 0.
  auto atributo = [](const std::string& l, const std::string& nome) {
    const size_t i = l.find(nome + "=\"");
    return i == std::string::npos ? 0.0 : std::stod(l.substr(i + nome.size() + 2));
  };
  // Expects one word element per line of the bbox output; lines lacking the opening or closing
  // tag, such as page and flow tags, are skipped.
  for (std::string l; std::getline(linhas, l);) {
    const size_t inicio = l.find("<word ");
    const size_t fimTag = l.find('>', inicio);
    const size_t fim = l.find("</word>");
    if (inicio == std::string::npos || fim == std::string::npos) continue;
    palavras.push_back(
        {atributo(l, "xMin"), atributo(l, "yMin"), atributo(l, "xMax"), l.substr(fimTag + 1, fim - fimTag - 1)});
  }
  std::vector<std::pair<std::string, double>> vaos;
  // PDF coordinates are points of 1/72 inch, so a gap of 72 points is 25.4 mm.
  constexpr double kMmPorPonto = 25.4 / 72;
  for (size_t i = 0; i + 1 < palavras.size(); ++i) {
    const TPalavra& a = palavras[i];
    const TPalavra& b = palavras[i + 1];
    // A pair counts only when the first word ends in ':', both tops lie within one point (the same
    // line), and the second starts at or right of the first's end.
    if (a.texto.empty() || a.texto.back() != ':' || std::abs(a.y0 - b.y0) > 1 || b.x0 < a.x1) continue;
    vaos.emplace_back(a.texto + " " + b.texto, (b.x0 - a.x1) * kMmPorPonto);
  }
  return vaos;
}

std::vector<std::string> CodigosNoPdf(const fs::path& pdf, int dpi) {
  // Images are named after the PDF and the resolution, so runs at different resolutions do not
  // overwrite each other; the glob catches the per-page suffixes pdftoppm adds.
  const fs::path base = pdf.parent_path() / (pdf.stem().string() + "-" + std::to_string(dpi));
  const std::string cmd = "pdftoppm -r " + std::to_string(dpi) + " -gray -png '" + pdf.string() + "' '" +
                          base.string() + "' && zbarimg -q '" + base.string() + "'*.png 2>/dev/null";
  std::vector<std::string> r;
  std::istringstream linhas(Saida(cmd));
  for (std::string l; std::getline(linhas, l);)
    if (!l.empty()) r.push_back(l);
  return r;
}

void ConferirGolden(const std::string& nome, const std::string& texto) {
  const fs::path arquivo = fs::path(TUVO_TEST_FIXTURES) / "relatorios" / nome;
  // Regeneration writes the file and returns without comparing, so the test passes.
  if (std::getenv("TUVO_REGERAR_GOLDENS")) {
    fs::create_directories(arquivo.parent_path());
    std::ofstream(arquivo, std::ios::binary) << texto;
    return;
  }
  // ASSERT leaves the function when the golden is missing, so no comparison is made against an
  // empty text.
  ASSERT_TRUE(fs::exists(arquivo)) << arquivo << " (scripts/goldens-relatorios.sh)";
  EXPECT_EQ(LerArquivo(arquivo), texto) << "golden " << nome << " (scripts/goldens-relatorios.sh regenerates it)";
}

// Each test works in a program folder of its own, named after the test.
void TTesteRelatorioCli::SetUp() { pasta_ = PastaPrograma(NomeTesteAtual()); }

void TTesteRelatorioCli::Executar(const std::vector<std::string>& comandos) {
  TBancoTeste::ExecutarNoArquivo(pasta_ / "BD" / "TUVO.FDB", comandos);
}

int TTesteRelatorioCli::Rodar(const std::string& argumentos, const std::string& nome) {
  pdf_ = pasta_ / (nome + ".pdf");
  // The fixed --at moment keeps the output reproducible for golden comparison; `argumentos` is
  // inserted as given, so the caller quotes it.
  return RodarCli("--dir '" + pasta_.string() + "' report " + argumentos + " --at '05/03/2024 14:15:16' --pdf '" +
                      pdf_.string() + "'",
                  pasta_ / "saida.txt", pasta_ / "erros.txt");
}

std::string TTesteRelatorioCli::Saida() const { return LerArquivo(pasta_ / "saida.txt"); }

std::string TTesteRelatorioCli::Erros() const { return LerArquivo(pasta_ / "erros.txt"); }

}  // namespace tuvo::teste
