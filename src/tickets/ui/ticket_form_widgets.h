#pragma once
// Small helpers the ticket form uses on its controls.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QString>

namespace tickets {

// Makes a selected option unselected; the other options of its frame stay as they are.
void unselect(QRadioButton *option);

// The text of a multi-line box with its lines separated by CR LF, and back.
QString boxText(const QPlainTextEdit *box);
void setBoxText(QPlainTextEdit *box, const QString &text);

// Shows a stored time in a time box ("##:##" with "_" as its prompt) exactly as it
// was stored: "_5:__" stays "_5:__". An empty value shows "__:__".
void setTimeText(QLineEdit *box, const QString &stored);

} // namespace tickets
