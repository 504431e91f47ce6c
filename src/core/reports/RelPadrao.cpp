/*
 * Builds the empty report that every listing starts from: page format, orientation, 10 mm margins
 * and the shared header band. The two Montar variants differ only in the page they choose.
 */
#include "reports/RelPadrao.h"

namespace tuvo {

TRelatorio TRelPadrao::Montar(const std::string& titulo, const TEmissao& emissao) {
  return MontarEm(FormatoPagina::Carta, Orientacao::Retrato, titulo, emissao);
}

TRelatorio TRelPadraoPaisagem::Montar(const std::string& titulo, const TEmissao& emissao) {
  return MontarEm(FormatoPagina::A4, Orientacao::Paisagem, titulo, emissao);
}

TRelatorio TRelPadrao::MontarEm(FormatoPagina formato, Orientacao orientacao, const std::string& titulo,
                                const TEmissao& emissao) {
  TRelatorio r;
  r.titulo = titulo;
  r.formato = formato;
  r.orientacao = orientacao;
  r.margens = {10, 10, 10, 10};
  const double w = r.LarguraUtil();
  // The logo takes the left 26 mm, and the title and version are centred between x = 28 and a 44
  // mm right column that stacks HORA, DATA and the page number 3.8 mm apart.
  TBanda& c = r.cabecalho;
  c.altura = AlturaCabecalho;
  c.Adicionar(TElementoRelatorio::Logo(0, 0, 26, 11));
  c.Texto(28, 0.5, w - 72, 6, titulo, 10, Alinhamento::Centro, true);
  c.Texto(28, 7, w - 72, 4, "Versão do Aplicativo: " + emissao.versao, 7, Alinhamento::Centro);
  c.Texto(w - 44, 0, 44, 3.8, "HORA: " + emissao.Hora(), 7, Alinhamento::Direita);
  c.Texto(w - 44, 3.8, 44, 3.8, "DATA: " + emissao.Data(), 7, Alinhamento::Direita);
  c.Adicionar(TElementoRelatorio::Pagina(w - 44, 7.6, 44, 3.8, "PAG: ", 7));
  c.Linha(0, 13, w);
  return r;
}

TElementoRelatorio& TRelPadrao::Linha(TRelatorio& relatorio, const std::string& texto, double tamanho, bool negrito,
                                      double altura) {
  TBanda& c = relatorio.cabecalho;
  // Each call writes at the header's current height and then raises it, so successive lines stack
  // at 15, 19.5 and so on.
  auto& e = c.Texto(0, c.altura, relatorio.LarguraUtil(), altura, texto, tamanho, Alinhamento::Esquerda, negrito);
  c.altura += altura;
  return e;
}

}  // namespace tuvo
