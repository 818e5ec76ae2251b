#include "ui/app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace ledsign {

namespace {

// Five rows of LEDs showing a right arrow on a dark panel, as on the sign itself (the installed
// icon data/ledsign.svg is the same drawing).
QPixmap IconPixmap(int size) {
  static const char* const kRows[] = {"..#..", "...#.", "#####", "...#.", "..#.."};
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal s = size / 64.0;
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x20, 0x24, 0x2c));
  painter.drawRoundedRect(QRectF(2 * s, 8 * s, 60 * s, 48 * s), 6 * s, 6 * s);
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) {
      const bool lit = kRows[r][c] == '#';
      painter.setBrush(lit ? QColor(0xff, 0x8a, 0x1c) : QColor(0x4a, 0x30, 0x20));
      painter.drawEllipse(QPointF((12 + 10 * c) * s, (16 + 8 * r) * s), 3.2 * s, 3.2 * s);
    }
  }
  return pixmap;
}

}  // namespace

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128})
    icon.addPixmap(IconPixmap(size));
  return icon;
}

}  // namespace ledsign
