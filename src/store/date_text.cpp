#include "store/date_text.h"

#include <QLocale>
#include <QRegularExpression>

namespace store {

namespace {
// The system's locale, or the United States' on a machine with no locale set.
QLocale textLocale() {
  const QLocale system = QLocale::system();
  return system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : system;
}
} // namespace

QString shortDateFormat() {
  QString format = textLocale().dateFormat(QLocale::ShortFormat);
  // Widen any two-digit year to four digits; leave a four-digit year alone.
  static const QRegularExpression year(QStringLiteral("y+"));
  format.replace(year, QStringLiteral("yyyy"));
  return format;
}

QString dateText(const QDate &date) { return textLocale().toString(date, shortDateFormat()); }

QString timeText(const QTime &time) { return textLocale().toString(time, QLocale::ShortFormat); }

QString fileNameText(const QString &text) {
  QString name = text;
  for (QChar &c : name)
    if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20)
      c = QLatin1Char('-');
  // A name that starts with a dot is hidden from whoever looks for it.
  for (QChar &c : name) {
    if (c != QLatin1Char('.'))
      break;
    c = QLatin1Char('-');
  }
  return name;
}

QString folderDateText(const QDate &date) { return fileNameText(dateText(date)); }

} // namespace store
