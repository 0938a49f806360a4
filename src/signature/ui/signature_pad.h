#pragma once
// frmSign: the pad on which the driver signs a ticket. One pad for both ticket forms;
// its caption is the opening form's. The pad belongs to the form, the ticket and the
// trade date it was opened for: when the form has moved on to another ticket or date
// (or is gone) by the time Save is pressed, the pad says so and files nothing.

#include "store/ticket_record.h"

#include <QDate>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;

namespace signature {

// What the pad needs from the ticket form that owns it. The ticket form class
// inherits this and hands itself to the pad when the pad opens.
class SignatureOwner {
public:
  virtual ~SignatureOwner() = default;
  // The text of tbTicket as it is now.
  virtual QString signatureTicket() const = 0;
  // The date of the form's date picker as it is now.
  virtual QDate signatureTradeDate() const = 0;
  // Shows the saved file in Picture2.
  virtual void showSignature(const QString &filePath) = 0;
};

// Click of Picture2: validates the ticket (checkEmpty's message is shown and nothing
// opens on refusal), captions the one pad with the form's caption and shows it, not
// modal. Opening it again while open keeps the drawing and hands the pad to the form,
// ticket and date it is now opened for. Returns false when refused. `ownerForm` is
// the ticket form (a SignatureOwner); `ticket` is what it shows.
bool openSignaturePad(QWidget *ownerForm, const tickets::TicketRecord &ticket);

class SignaturePad : public QWidget {
  Q_OBJECT
public:
  explicit SignaturePad(QWidget *parent = nullptr);
  ~SignaturePad() override;
  // The one pad, or nullptr when it is closed.
  static SignaturePad *instance();
  // The area the driver writes on, above the buttons; the saved picture has this size.
  static QSize drawingSize();

  // The drawing as it stands (white where nothing was drawn).
  const QImage &drawing() const { return drawing_; }
  // Save: writes the drawing as BMP into the folder of the trade date the pad was
  // opened for, named by that ticket, shows it on the owning form and closes the pad.
  // A folder or file that cannot be written, a form that is gone or that shows another
  // ticket or date now, is reported and the pad stays open with its drawing.
  bool saveSignature();
  // Hands the pad to the form and the ticket it is opened for.
  void belongTo(QWidget *ownerForm, const QString &ticket, const QDate &tradeDate);
  // Erase: a white pad again.
  void erase();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  void strokeTo(const QPoint &point);

  QImage drawing_;
  QPoint lastPoint_;
  bool stroking_ = false;
  QLabel *image1_;
  QPointer<QWidget> ownerForm_;
  QString ticket_;
  QDate tradeDate_;
};

} // namespace signature
