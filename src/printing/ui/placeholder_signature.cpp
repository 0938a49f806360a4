#include "printing/ui/placeholder_signature.h"

#include <QDir>
#include <QFont>
#include <QPainter>

namespace printing {

QImage drawnPlaceholderSignature() {
  QImage image(370, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setPixelSize(40);
  font.setItalic(true);
  painter.setFont(font);
  painter.setPen(QColor(200, 200, 200));
  painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Signature"));
  painter.end();
  return image;
}

QImage placeholderSignature(const QString &appFolder) {
  const QImage stored(QDir(appFolder).filePath(QString::fromLatin1(kPlaceholderFileName)));
  return stored.isNull() ? drawnPlaceholderSignature() : stored;
}

} // namespace printing
