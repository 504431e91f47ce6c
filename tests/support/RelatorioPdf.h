// Helpers of the report tests: the text of a PDF as pdftotext lays it out, the
// bar codes an independent reader (zbarimg) finds in its raster, and the
// comparison with a golden text kept under tests/fixtures/relatorios.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tuvo::teste {

// `pdftotext -layout` of the file ("" when it fails).
std::string TextoPdf(const std::filesystem::path& pdf);
// Every bar code zbarimg reads in the pages rasterised by pdftoppm at the
// resolution, as "TYPE:DATA" ("I2/5:0123...").
std::vector<std::string> CodigosNoPdf(const std::filesystem::path& pdf, int dpi);
// Expects the text to equal the golden file `nome` of the fixtures folder. With
// TUVO_REGERAR_GOLDENS set in the environment, writes the file instead (see
// scripts/goldens-relatorios.sh) and passes.
void ConferirGolden(const std::string& nome, const std::string& texto);

}  // namespace tuvo::teste
