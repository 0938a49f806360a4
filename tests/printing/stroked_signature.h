#pragma once
// A driver's signature for receipt tests: one black stroke across a white picture of
// the pad's size, written as the pad writes it (BMP), its folder made when missing.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>

// The path written, or the empty text when it could not be written.
inline QString writeStrokedSignature(const QString &path) {
  QImage image(370, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 5));
  painter.drawLine(20, 60, 340, 20);
  painter.end();
  QDir().mkpath(QFileInfo(path).path());
  return image.save(path, "BMP") ? path : QString();
}
