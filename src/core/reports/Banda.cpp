#include "reports/Banda.h"

#include <utility>

namespace tuvo {

TElementoRelatorio& TBanda::Adicionar(TElementoRelatorio elemento) {
  elementos.push_back(std::move(elemento));
  return elementos.back();
}

TElementoRelatorio& TBanda::Texto(double x, double y, double largura, double alturaCelula, std::string texto,
                                  double tamanho, Alinhamento alinhamento, bool negrito) {
  return Adicionar(
      TElementoRelatorio::Texto(x, y, largura, alturaCelula, std::move(texto), tamanho, alinhamento, negrito));
}

TElementoRelatorio& TBanda::Linha(double x, double y, double largura, double alturaLinha) {
  return Adicionar(TElementoRelatorio::Linha(x, y, largura, alturaLinha));
}

TElementoRelatorio& TBanda::Retangulo(double x, double y, double largura, double alturaRet) {
  return Adicionar(TElementoRelatorio::Retangulo(x, y, largura, alturaRet));
}

}  // namespace tuvo
