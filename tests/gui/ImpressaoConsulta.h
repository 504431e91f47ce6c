// A consultation's "&Imprimir" as the user drives it: a click on a list's
// header, then the text of the report the window opens in the preview, read
// back from the PDF the preview prints (pdftotext -layout), so a test sees the
// pages in their printed order.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace tuvo::gui {
class TGradeMarcacao;
}

namespace tuvo::teste {

// A mouse click on the header of definition column `coluna` (the mark column
// is the grid's first section).
void ClicarCabecalho(gui::TGradeMarcacao& grade, int coluna);

// Runs `imprimir`, which opens a preview; the preview prints every page to
// `pdf` and closes. Empty when no preview opened or printing failed.
std::string TextoDaPrevia(const std::function<void()>& imprimir, const std::filesystem::path& pdf);

}  // namespace tuvo::teste
