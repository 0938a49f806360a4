#pragma once
// Expected amounts written once, in C's number format ("1,234.50"), and compared in the
// system's: every test runs under C and under German, where the same amount reads
// "1.234,50".

#include <QLocale>
#include <QString>

namespace testing_support {

// Each "," of the text becomes the system's thousands separator and each "." its
// decimal separator; the text is meant to hold no other commas or points.
inline QString inSystemNumbers(const QString &cText) {
  const QLocale system = QLocale::system();
  QString text;
  for (const QChar c : cText) {
    if (c == QLatin1Char(','))
      text += system.groupSeparator();
    else if (c == QLatin1Char('.'))
      text += system.decimalPoint();
    else
      text += c;
  }
  return text;
}

} // namespace testing_support
