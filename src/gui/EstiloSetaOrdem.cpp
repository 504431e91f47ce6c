/*
 * Swaps a header's sort indicator for the base style's plain up or down arrow; every other
 * primitive is drawn unchanged.
 */
#include "EstiloSetaOrdem.h"

#include <QStyleOptionHeader>

namespace tuvo::gui {

bool TEstiloSetaOrdem::Ascendente(const QStyleOption* opcao) {
  const auto* cabecalho = qstyleoption_cast<const QStyleOptionHeader*>(opcao);
  // Anything but a header option counts as not ascending.
  return cabecalho && cabecalho->sortIndicator == QStyleOptionHeader::SortDown;
}

void TEstiloSetaOrdem::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao, QPainter* pintor,
                                     const QWidget* widget) const {
  if (elemento == PE_IndicatorHeaderArrow) {
    const auto* cabecalho = qstyleoption_cast<const QStyleOptionHeader*>(opcao);
    if (cabecalho && cabecalho->sortIndicator != QStyleOptionHeader::None) {
      // The plain arrow of the base style, in the header's place and colours.
      QStyleOption seta(*opcao);
      // The arrow is drawn without the pressed or hovered look the header may carry.
      seta.state &= ~(State_Sunken | State_MouseOver);
      QProxyStyle::drawPrimitive(Ascendente(opcao) ? PE_IndicatorArrowUp : PE_IndicatorArrowDown, &seta, pintor,
                                 widget);
      return;
    }
  }
  QProxyStyle::drawPrimitive(elemento, opcao, pintor, widget);
}

}  // namespace tuvo::gui
