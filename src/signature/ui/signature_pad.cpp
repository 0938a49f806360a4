/*
 * Opens one shared signature pad for a ticket form, lets the driver draw on it with the left mouse
 * button into an off-screen image, and on Save writes that image as a BMP into the trade date's
 * day folder under the ticket's name. openSignaturePad checks the ticket, creates the pad only
 * when none is open, and binds it through belongTo to the form, ticket and date it serves.
 * saveSignature later compares that binding with what the form shows at that moment before filing
 * anything. Mouse presses and moves feed strokeTo, which draws into drawing_; paintEvent only
 * copies drawing_ to the screen.
 */
#include "signature/ui/signature_pad.h"

#include "app/ui/main_window.h"
#include "app/ui/message_box.h"
#include "store/date_text.h"
#include "store/day_folder.h"
#include "store/file_ops.h"
#include "store/user_database.h"
#include "tickets/ui/rules_with_messages.h"

#include <QBuffer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace signature {

namespace {

// Inside of the pad: 4800 x 1875 twips.
constexpr QSize kPadSize(320, 125);
// The drawing area above the buttons; what Save stores.
constexpr QSize kDrawingSize(320, 88);
constexpr int kPenWidth = 5;

QPointer<SignaturePad> thePad;

// Activate puts the pad at half its own width and height inside the main window.
void placeFrame(QMdiSubWindow *frame) {
  if (frame)
    frame->move(frame->width() / 2, frame->height() / 2);
}

} // namespace

bool openSignaturePad(QWidget *ownerForm, const tickets::TicketRecord &ticket) {
  // A refused ticket returns false before any pad is made or shown.
  if (!tickets::confirmComplete(ticket))
    return false;
  const bool fresh = !thePad;
  if (fresh)
    thePad = new SignaturePad;
  // A pad that is already open keeps its drawing; only its caption and binding change here.
  thePad->setWindowTitle(ownerForm ? ownerForm->windowTitle() : QString());
  thePad->belongTo(ownerForm, ticket.Ticket, ticket.TradeDate);
  QMdiSubWindow *frame = app::showChild(thePad);
  placeFrame(frame);
  // The frame lives as long as the pad, so one connection per pad.
  if (fresh && frame && app::MainWindow::instance()) {
    // Placing the frame again on every activation puts the pad back even after it was dragged
    // away; a frame 330 wide and 160 high goes to (165, 80).
    QObject::connect(app::MainWindow::instance()->mdiArea(), &QMdiArea::subWindowActivated, frame,
                     [frame](QMdiSubWindow *active) {
                       if (active == frame)
                         placeFrame(frame);
                     });
  }
  return true;
}

SignaturePad::SignaturePad(QWidget *parent)
    : QWidget(parent), drawing_(kDrawingSize, QImage::Format_RGB32), image1_(new QLabel(this)) {
  setObjectName(QStringLiteral("frmSign"));
  setWindowTitle(QStringLiteral("Signature Pad"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kPadSize);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  // A new QImage's pixels are undefined, so it is filled before the first paint or save.
  drawing_.fill(Qt::white);

  auto *save = new QPushButton(QStringLiteral("Save"), this);
  save->setObjectName(QStringLiteral("btnSave"));
  save->setGeometry(75, 93, 80, 27);
  auto *eraseButton = new QPushButton(QStringLiteral("Erase"), this);
  eraseButton->setObjectName(QStringLiteral("Command11"));
  eraseButton->setGeometry(165, 93, 80, 27);
  connect(save, &QPushButton::clicked, this, [this] { saveSignature(); });
  connect(eraseButton, &QPushButton::clicked, this, &SignaturePad::erase);

  // Keeps the picture last saved; never shown.
  image1_->setObjectName(QStringLiteral("Image1"));
  // Hidden and disabled, it never takes clicks meant for the drawing beneath it.
  image1_->setGeometry(0, 0, 305, 87);
  image1_->setVisible(false);
  image1_->setEnabled(false);
}

SignaturePad::~SignaturePad() = default;

SignaturePad *SignaturePad::instance() { return thePad; }

QSize SignaturePad::drawingSize() { return kDrawingSize; }

void SignaturePad::belongTo(QWidget *ownerForm, const QString &ticket, const QDate &tradeDate) {
  ownerForm_ = ownerForm;
  ticket_ = ticket;
  tradeDate_ = tradeDate;
}

bool SignaturePad::saveSignature() {
  // This is null both when the form was destroyed, since ownerForm_ is a QPointer, and when the
  // widget is no SignatureOwner.
  auto *form = dynamic_cast<SignatureOwner *>(ownerForm_.data());
  if (!form) {
    app::showMessage(QStringLiteral("The ticket form of this signature is no longer open. "
                                    "Please, open the ticket and sign again."));
    return false;
  }
  // Filing the drawing under what the form shows now would give this driver's
  // signature to another ticket.
  if (form->signatureTicket() != ticket_ || form->signatureTradeDate() != tradeDate_) {
    app::showMessage(QStringLiteral("This signature was taken for ticket %1 of %2, but the ticket form "
                                    "shows another ticket now. The signature was not saved.")
                         .arg(ticket_, store::dateText(tradeDate_)));
    return false;
  }
  // Each check before the write returns false and leaves the pad open with its drawing, so the
  // driver need not sign again.
  const QDate tradeDate = tradeDate_;
  if (!tradeDate.isValid()) {
    app::showMessage(QStringLiteral("Please enter Trade Date"));
    return false;
  }
  const QString folder = store::dayFolder(store::session().appFolder(), tradeDate);
  // The folder is created only when missing; the file is not attempted without it.
  if (!store::fileops::exists(folder) && !store::fileops::makeFolder(folder)) {
    app::showMessage(QStringLiteral("The signature folder %1 cannot be created. The signature was not saved.")
                         .arg(folder));
    return false;
  }
  // The BMP is encoded in memory first, so no file is written when encoding fails.
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  const QString path = store::signaturePath(store::session().appFolder(), tradeDate, ticket_);
  if (!drawing_.save(&buffer, "BMP") || !store::fileops::writeFile(path, bmp)) {
    app::showMessage(
        QStringLiteral("The signature file %1 cannot be written. The signature was not saved.").arg(path));
    return false;
  }
  // The label keeps the saved picture as well as the file.
  image1_->setPixmap(QPixmap::fromImage(drawing_));
  form->showSignature(path);
  app::closeChild(this);
  return true;
}

void SignaturePad::erase() {
  image1_->clear();
  drawing_.fill(Qt::white);
  // Without this, the next move with the button held would join a line to a point from before the
  // erase.
  stroking_ = false;
  update();
}

void SignaturePad::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.drawImage(0, 0, drawing_);
}

void SignaturePad::mousePressEvent(QMouseEvent *event) {
  stroking_ = false;
  if (event->buttons() != Qt::LeftButton)
    return;
  lastPoint_ = event->position().toPoint();
  stroking_ = true;
  // The press alone leaves a dot, because the point equals lastPoint_.
  strokeTo(lastPoint_);
}

void SignaturePad::mouseMoveEvent(QMouseEvent *event) {
  // Only the left button alone writes; any other button state ends the stroke.
  if (event->buttons() != Qt::LeftButton) {
    stroking_ = false;
    return;
  }
  const QPoint point = event->position().toPoint();
  // A drag that enters with the button already held starts at its own point rather than at a stale
  // lastPoint_.
  if (!stroking_)
    lastPoint_ = point;
  stroking_ = true;
  strokeTo(point);
}

void SignaturePad::mouseReleaseEvent(QMouseEvent *) { stroking_ = false; }

// Joins the point to the previous one of the stroke, so a fast stroke has no gaps.
void SignaturePad::strokeTo(const QPoint &point) {
  QPainter painter(&drawing_);
  // Without antialiasing the saved picture has only pure black and white pixels.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, kPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (point == lastPoint_)
    painter.drawPoint(point);
  else
    painter.drawLine(lastPoint_, point);
  lastPoint_ = point;
  update();
}

} // namespace signature
