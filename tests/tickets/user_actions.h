#pragma once
// The ticket form driven as staff drive it: mouse clicks on the controls, keys typed
// into whatever has the focus, Tab and Space to reach the buttons below the visible
// area.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace user {

inline QWidget *find(QWidget *window, const char *name) {
  auto *w = window->findChild<QWidget *>(QString::fromLatin1(name));
  if (!w)
    qFatal("no control %s", name);
  return w;
}

// The part of a control a person clicks: an option or check box at its indicator, a
// combo box in its edit line, a multi-line box in its text area.
inline void click(QWidget *w) {
  if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
    w = combo->lineEdit();
  if (auto *box = qobject_cast<QPlainTextEdit *>(w))
    w = box->viewport();
  const bool indicator = qobject_cast<QAbstractButton *>(w) && !qobject_cast<QPushButton *>(w);
  QTest::mouseClick(w, Qt::LeftButton, {}, indicator ? QPoint(6, w->height() / 2) : w->rect().center());
}
inline void click(QWidget *window, const char *name) { click(find(window, name)); }

inline QWidget *focused(QWidget *fallback) {
  QWidget *w = QApplication::focusWidget();
  return w ? w : fallback;
}

// Clicks into a box, selects what it holds and types over it.
inline void typeInto(QWidget *window, const char *name, const QString &keys) {
  QWidget *box = find(window, name);
  click(box);
  QTest::keyClick(focused(box), Qt::Key_A, Qt::ControlModifier);
  if (keys.isEmpty())
    QTest::keyClick(focused(box), Qt::Key_Delete);
  else
    QTest::keyClicks(focused(box), keys);
}

inline void key(QWidget *fallback, Qt::Key k) { QTest::keyClick(focused(fallback), k); }

// Presses Tab until the named control has the focus; false when it never does.
inline bool tabTo(QWidget *window, const char *name) {
  for (int i = 0; i < 150; ++i) {
    QWidget *w = QApplication::focusWidget();
    if (w && w->objectName() == QLatin1String(name))
      return true;
    QTest::keyClick(focused(window), Qt::Key_Tab);
  }
  return false;
}

// A button below the visible area: reached with Tab from the last field, pressed
// with the space bar.
inline bool pressByKeyboard(QWidget *window, const char *name) {
  click(window, "tbItems");
  if (!tabTo(window, name))
    return false;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  return true;
}

// The saved ticket of a number, found as staff find it: "Saved Ticket #", the number
// typed into the ticket box, "Find".
inline void findSaved(QWidget *form, const QString &ticket) {
  click(form, "optSaved");
  typeInto(form, "tbTicket", ticket);
  click(form, "btnFind");
}

} // namespace user
