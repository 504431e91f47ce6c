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

void TBanda::Titulos(std::span<const TColunaListagem> colunas, double y, double tamanho) {
  for (const auto& c : colunas) Texto(c.x, y, c.largura - 1, 4, c.titulo, tamanho, c.alinhamento, true);
}

void TBanda::Celulas(std::span<const TColunaListagem> colunas, std::span<const std::string> valores, double y,
                     double alturaCelula, double tamanho) {
  for (size_t i = 0; i < colunas.size() && i < valores.size(); ++i)
    Texto(colunas[i].x, y, colunas[i].largura - 1, alturaCelula, valores[i], tamanho, colunas[i].alinhamento);
}

}  // namespace tuvo
