// The common frame of the listings: Letter portrait, margins of 10 mm, and the
// page header every listing shares (logo, title, HORA, DATA, "PAG: 001/015" and
// the version line). A listing adds its own header lines below it (Linha) and
// its bands.
#pragma once

#include <string>

#include "reports/Emissao.h"
#include "reports/Relatorio.h"

namespace tuvo {

class TRelPadrao {
 public:
  // The empty report with the common header.
  static TRelatorio Montar(const std::string& titulo, const TEmissao& emissao);
  // Height of the common header before any listing line.
  static constexpr double AlturaCabecalho = 15;

  // A text line added below the header's current contents (the header grows by
  // the line's height); answers the element.
  static TElementoRelatorio& Linha(TRelatorio& relatorio, const std::string& texto, double tamanho = 8,
                                   bool negrito = true, double altura = 4.5);

 protected:
  static TRelatorio MontarEm(FormatoPagina formato, Orientacao orientacao, const std::string& titulo,
                             const TEmissao& emissao);
};

// The same frame on A4 landscape.
class TRelPadraoPaisagem : public TRelPadrao {
 public:
  static TRelatorio Montar(const std::string& titulo, const TEmissao& emissao);
};

}  // namespace tuvo
