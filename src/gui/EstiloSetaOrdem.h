// The program's style: the platform's own, except for the arrow a grid's header
// shows on its sorted column, which points up when the rows go ascending (A to Z,
// oldest first, smallest first) and down when they go descending, whatever the
// platform's convention. Qt hands the style "SortDown" for an ascending column and
// some styles draw that as a downward arrow, which users read as descending.
#pragma once

#include <QProxyStyle>

namespace tuvo::gui {

class TEstiloSetaOrdem : public QProxyStyle {
  Q_OBJECT

 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao, QPainter* pintor,
                     const QWidget* widget = nullptr) const override;

  // Whether a header option stands for an ascending column (Qt marks those
  // "SortDown").
  static bool Ascendente(const QStyleOption* opcao);
};

}  // namespace tuvo::gui
