// Helpers of the report tests: the text of a PDF as pdftotext lays it out, the
// bar codes an independent reader (zbarimg) finds in its raster, and the
// comparison with a golden text kept under tests/fixtures/relatorios.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tuvo::teste {

// `pdftotext -layout` of the file ("" when it fails).
std::string TextoPdf(const std::filesystem::path& pdf);
// The gaps, in millimetres, between each word ending in ":" and the word that
// follows it on the same line (`pdftotext -bbox`), as "Nome: JOSE" -> gap.
std::vector<std::pair<std::string, double>> VaosAposRotulos(const std::filesystem::path& pdf);
// Every bar code zbarimg reads in the pages rasterised by pdftoppm at the
// resolution, as "TYPE:DATA" ("I2/5:0123...").
std::vector<std::string> CodigosNoPdf(const std::filesystem::path& pdf, int dpi);
// Expects the text to equal the golden file `nome` of the fixtures folder. With
// TUVO_REGERAR_GOLDENS set in the environment, writes the file instead (see
// scripts/goldens-relatorios.sh) and passes.
void ConferirGolden(const std::string& nome, const std::string& texto);

// The fixture of the report commands: a program folder over the template, its
// database, and "report ..." run into the folder with the moment pinned
// ("05/03/2024 14:15:16"), standard output and error kept apart.
class TTesteRelatorioCli : public ::testing::Test {
 protected:
  void SetUp() override;

  // Runs the statements on the folder's database.
  void Executar(const std::vector<std::string>& comandos);
  // "report ARGUMENTS --at ... --pdf FOLDER/NAME.pdf"; answers the exit status.
  int Rodar(const std::string& argumentos, const std::string& nome);
  std::string Saida() const;
  std::string Erros() const;

  std::filesystem::path pasta_;
  std::filesystem::path pdf_;
};

}  // namespace tuvo::teste
