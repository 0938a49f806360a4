#include "printing/ui/placeholder_signature.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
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

QImage placeholderSignature(const QString &sharedFolder) {
  // The form shows the placeholder at every load and clear, so the file is decoded
  // once and read again only when it is another file or has changed on disk. Used
  // from the windows' thread only.
  struct Stored {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    QImage image;
  };
  static Stored stored;
  const QString path = QDir(sharedFolder).filePath(QString::fromLatin1(kPlaceholderFileName));
  const QFileInfo file(path);
  if (!file.isFile()) {
    stored = Stored();
  } else if (stored.path != path || stored.modified != file.lastModified() || stored.size != file.size()) {
    stored = Stored{path, file.lastModified(), file.size(), QImage(path)};
  }
  if (!stored.image.isNull())
    return stored.image;
  static const QImage drawn = drawnPlaceholderSignature();
  return drawn;
}

} // namespace printing
