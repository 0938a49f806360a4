/*
 * Paints the logo into a transparent square pixmap: a dark rounded square, an amber square inset
 * by a fifth of the side, and three dark bars across it.
 */
#include "app/ui/logo.h"

#include <QPainter>
#include <QPainterPath>

namespace app {

QPixmap productLogo(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // A loading door with a pallet in it.
  p.setBrush(QColor(0x1f, 0x4e, 0x79));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(0, 0, size, size), size / 8.0, size / 8.0);
  p.setBrush(QColor(0xf2, 0xa9, 0x00));
  const qreal m = size / 5.0;
  p.drawRect(QRectF(m, m, size - 2 * m, size - 2 * m));
  p.setBrush(QColor(0x1f, 0x4e, 0x79));
  // The bars are centred at the quarter points of the inner square: for size 120, m is 24 and the
  // centres fall at 42, 60 and 78, each bar 6 tall.
  for (int i = 1; i < 4; ++i)
    p.drawRect(QRectF(m, m + i * (size - 2 * m) / 4.0 - size / 40.0, size - 2 * m, size / 20.0));
  return pixmap;
}

} // namespace app
