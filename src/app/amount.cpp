#include "app/amount.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace app {

namespace {

constexpr int kSignificantDigits = 15;

char16_t unitOf(QChar c) { return c.unicode(); }
char16_t unitOf(char c) { return uchar(c); }

bool isSeparator(char16_t c) { return c == u'.' || c == u','; }

// The common stored form, digits with at most one "." or "," ("125.5", "125,5"), read
// without the general parse; anything else gives nothing. The digits make a whole number
// N and the separator a power of ten P, both exact in a double, so N / P is the
// correctly rounded value, as the general parse gives.
template <typename Text> std::optional<double> plainDigits(const Text &text) {
  const qsizetype n = text.size();
  if (n == 0 || n > kSignificantDigits + 1)
    return std::nullopt;
  qint64 whole = 0;
  qsizetype digits = 0;
  qsizetype afterPoint = -1;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = unitOf(text[i]);
    if (isSeparator(c) && afterPoint < 0) {
      afterPoint = 0;
      continue;
    }
    if (c < u'0' || c > u'9')
      return std::nullopt;
    whole = whole * 10 + (c - u'0');
    ++digits;
    if (afterPoint >= 0)
      ++afterPoint;
  }
  if (digits == 0 || digits > kSignificantDigits)
    return std::nullopt;
  double scale = 1;
  for (qsizetype i = 0; i < afterPoint; ++i)
    scale *= 10;
  return double(whole) / scale;
}

// Everything the fast path leaves: a sign, the system's own decimal separator, many
// digits, an exponent. The amount is rewritten with "." as its one decimal separator and
// read by the locale-free number parse.
std::optional<double> generalRead(QStringView text) {
  const QLocale system = QLocale::system();
  const QString systemPoint = system.decimalPoint();
  const QString systemMinus = system.negativeSign();
  std::string plain;
  plain.reserve(size_t(text.size()));
  qsizetype i = 0;
  if (text.startsWith(u'-')) {
    plain += '-';
    i = 1;
  } else if (!systemMinus.isEmpty() && text.startsWith(systemMinus)) {
    plain += '-';
    i = systemMinus.size();
  }
  bool point = false;
  bool digit = false;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c >= u'0' && c <= u'9') {
      plain += char(c);
      digit = true;
      continue;
    }
    const bool systemSeparator = !systemPoint.isEmpty() && text.sliced(i).startsWith(systemPoint);
    if (isSeparator(c) || systemSeparator) {
      if (point)
        return std::nullopt;
      point = true;
      plain += '.';
      if (systemSeparator)
        i += systemPoint.size() - 1;
      continue;
    }
    // An exponent after the digits: "e", an optional sign, at least one digit.
    if ((c == u'e' || c == u'E') && digit) {
      plain += 'e';
      ++i;
      if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        plain += char(text[i++].unicode());
      const qsizetype start = i;
      for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        plain += char(text[i].unicode());
      if (i == start || i != text.size())
        return std::nullopt;
      break;
    }
    return std::nullopt;
  }
  if (!digit)
    return std::nullopt;
  double value = 0;
  const char *end = plain.data() + plain.size();
  const auto [stop, error] = std::from_chars(plain.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value))
    return std::nullopt;
  return value;
}

} // namespace

std::optional<double> readAmount(QStringView text) {
  // Reading every listed ticket's amount must not cost more than listing it.
  if (const std::optional<double> plain = plainDigits(text))
    return plain;
  return generalRead(text.trimmed());
}

std::optional<double> readAmount(QByteArrayView utf8) {
  if (const std::optional<double> plain = plainDigits(utf8))
    return plain;
  return readAmount(QString::fromUtf8(utf8));
}

QString amountText(double amount) {
  if (!std::isfinite(amount))
    amount = 0;
  const QString digits = QString::number(std::fabs(amount), 'f', 2);
  const bool negative = amount < 0 && digits != QLatin1String("0.00");
  const QLocale system = QLocale::system();
  const qsizetype point = digits.indexOf(QLatin1Char('.'));
  QString text;
  text.reserve(digits.size() + point / 3 + 2);
  if (negative)
    text += system.negativeSign();
  // Thousands separators in the whole part.
  for (qsizetype i = 0; i < point; ++i) {
    if (i > 0 && (point - i) % 3 == 0)
      text += system.groupSeparator();
    text += digits[i];
  }
  text += system.decimalPoint();
  text += QStringView(digits).sliced(point + 1);
  return text;
}

QString plainAmount(double value) {
  // No amount box holds an infinite or undefined number.
  if (!std::isfinite(value))
    return QString();
  // Round to 15 significant digits first, so 0.1 + 0.2 reads 0.3 and not 0.30000000000000004.
  const double rounded = QString::number(value, 'g', kSignificantDigits).toDouble();
  if (rounded == 0.0)
    return QStringLiteral("0");
  const int integerDigits = int(std::floor(std::log10(std::fabs(rounded)))) + 1;
  const int decimals = std::clamp(kSignificantDigits - integerDigits, 0, kSignificantDigits);
  QString text = QString::number(rounded, 'f', decimals);
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0')))
      text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
      text.chop(1);
  }
  const QLocale system = QLocale::system();
  text.replace(QLatin1Char('.'), system.decimalPoint());
  if (rounded < 0)
    text.replace(QLatin1Char('-'), system.negativeSign());
  return text;
}

} // namespace app
