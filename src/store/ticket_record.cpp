/*
 * Helpers for the CR LF line format of the ticket form's boxes and for the signature file name.
 */
#include "store/ticket_record.h"

#include <QStringList>

namespace tickets {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

int CountLines(const QString &text) {
  if (text.isEmpty())
    return 0;
  // The count of CR LF pairs plus one, so "a\r\nb" has 2 lines, while a lone "\n" does not split a
  // line.
  return int(text.count(kCrLf)) + 1;
}

QString GetLine(const QString &text, int n) {
  const QStringList lines = text.split(kCrLf);
  // An out-of-range n gives empty text.
  if (n < 1 || n > lines.size())
    return QString();
  return lines.at(n - 1);
}

QString joinLines(const QString &text) {
  QString joined = text;
  joined.replace(kCrLf, QStringLiteral("|"));
  return joined;
}

QString splitLines(const QString &stored) {
  QString text = stored;
  text.replace(QLatin1Char('|'), kCrLf);
  return text;
}

QString signatureFileName(const QString &ticket) {
  return QStringLiteral("sign") + ticket + QStringLiteral(".BMP");
}

} // namespace tickets
