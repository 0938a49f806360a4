#pragma once
// Amounts of money (base, handling and total charge, the CSL amount): the one way an
// amount is read, typed or stored, and the two ways it is written. The fee total of the
// ticket form, the receipt, the search totals and the daily report all go through here.
//
// Reading. The program writes amounts only from the fee boxes, whose validator lets in
// digits and one decimal separator and nothing else, and from the form total, written
// the same way: an amount never holds a thousands separator. A database may still be
// read under another number format than the one it was written under: "42.5" written
// under C and read under de_DE, "42,5" written under de_DE and read under C. So the one
// separator an amount may hold is its decimal separator, be it ".", "," or the system's
// own, and every stored amount reads as the value it was typed as, in any locale.
// QLocale's parse would not do: de_DE's group separator is ".", so it reads "1.234" as
// 1234 and refuses "42.5", and C's group separator is ",", so it refuses "42,5".
// Not an amount:
// - a second separator ("1,234.50", "1.234,50"): a thousands separator is never typed,
//   and guessing which of the two is the decimal one would misread one of the forms;
// - the empty text, blanks only, and a lone separator or minus sign ("." "," "-"):
//   what each reader does with an empty box is its own rule (the fee total counts it as
//   0, so does the search for a ticket without fees); a box holding only "." while the
//   decimal is being typed gives no total, so the form keeps the one it showed;
// - anything else: letters, a currency sign, infinity, a value past the largest number.
// Blanks around the amount are ignored; a leading minus sign (ASCII or the system's) and
// an exponent ("1e3") are read, as the number parse did before amounts had a rule of
// their own.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace app {

// A typed or stored amount as a number; nothing when the text is no amount (above).
std::optional<double> readAmount(QStringView text);
// The same of an amount as the database holds it (UTF-8). Plain digits with at most one
// separator, as nearly every stored amount is, are read without building any text.
std::optional<double> readAmount(QByteArrayView utf8);

// "#,##0.00" in the system's number format: 1234.5 gives "1,234.50" under C and
// English, "1.234,50" under German. A sum that rounds to zero has no minus sign; an
// infinite or undefined number is written as 0.
QString amountText(double amount);

// The plain form of the fee total, in the system's number format: no thousands
// separators, no currency sign, no trailing zeros, at most 15 significant digits
// (12.5 + 30 gives "42.5", 0.1 + 0.2 gives "0.3"; "42,5" under German). The empty text
// for an infinite or undefined number.
QString plainAmount(double value);

} // namespace app
