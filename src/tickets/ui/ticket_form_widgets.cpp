#include "tickets/ui/ticket_form_widgets.h"

namespace tickets {

namespace {
// The line break between the lines of a multi-line box as it is stored.
const QString kStoredLineBreak = QStringLiteral("\r\n");
} // namespace

void unselect(QRadioButton *option) {
  if (!option->isChecked())
    return;
  // An exclusive option cannot be unselected on its own.
  const bool exclusive = option->autoExclusive();
  option->setAutoExclusive(false);
  option->setChecked(false);
  option->setAutoExclusive(exclusive);
}

QString boxText(const QPlainTextEdit *box) {
  QString text = box->toPlainText();
  text.replace(QLatin1Char('\n'), kStoredLineBreak);
  return text;
}

void setBoxText(QPlainTextEdit *box, const QString &text) {
  QString shown = text;
  shown.replace(kStoredLineBreak, QStringLiteral("\n"));
  box->setPlainText(shown);
}

void setTimeText(QLineEdit *box, const QString &stored) {
  // Given as a whole, the box skips a prompt or blank and moves the digits after it
  // forward ("_5:__" would show "5_:__"); put in place by place, every digit stays
  // where it was typed. A value not in the box's "##:##" form is given as it is.
  const bool masked = stored.size() == 5 && stored.at(2) == QLatin1Char(':');
  if (!masked) {
    box->setText(stored);
    return;
  }
  box->clear();
  for (int place = 0; place < stored.size(); ++place) {
    if (place == 2 || !stored.at(place).isDigit())
      continue;
    box->setCursorPosition(place);
    box->insert(stored.at(place));
  }
  box->setCursorPosition(0);
}

} // namespace tickets
