#include "app/ui/main_window.h"
#include "signature/ui/signature_pad.h"
#include "store/date_text.h"
#include "store/file_ops.h"
#include "support/test_support.h"
#include "tickets/ticket_form_state.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>

using namespace testing_support;
using signature::SignaturePad;

namespace {

// Stands in for a ticket form: its caption, ticket box and date, and the signature
// it was shown.
class FakeForm : public QWidget, public signature::SignatureOwner {
public:
  // ticket_ and date_ are public, so a test can change them after the pad opens. shown records the
  // last path passed to showSignature.
  FakeForm(const QString &caption, const QString &ticket) : ticket_(ticket) { setWindowTitle(caption); }
  QString signatureTicket() const override { return ticket_; }
  QDate signatureTradeDate() const override { return date_; }
  void showSignature(const QString &filePath) override { shown = filePath; }
  QString ticket_;
  QDate date_{2026, 3, 9};
  QString shown;
};

// A trade date, a ticket and Cash payment are enough for openSignaturePad to accept the ticket.
// Setting NoPayment makes it refuse.
tickets::TicketRecord completeTicket(const QString &ticket = QStringLiteral("40500001")) {
  tickets::TicketRecord r;
  r.TradeDate = QDate(2026, 3, 9);
  r.Ticket = ticket;
  r.PaymentType = tickets::code::Cash;
  return r;
}

// Compares the exact pixel colour, so grey anti-aliased edges do not count as black.
bool isBlack(const QImage &image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); }

} // namespace

class TestSignaturePad : public QObject {
  Q_OBJECT
private slots:
  void init() {
    folder_.reset(new TempAppFolder);
    main_.reset(new app::MainWindow);
    tickets::setCurrentTradeDate(QDate(2026, 3, 9));
    // Argument 0 turns forced failure off, the state every test starts from.
    store::fileops::failAtCall(0);
  }
  void cleanup() {
    store::fileops::failAtCall(0);
    main_.reset();
    folder_.reset();
  }

  void untouchedPadSavesAWhitePictureInTheTradeDateFolder() {
    FakeForm newForm(QStringLiteral("New Door201"), QStringLiteral("40500001"));
    // openForm is never signed. It shows that the saved path reaches only the pad's owner.
    FakeForm openForm(QStringLiteral("Unclosed Door205"), QStringLiteral("40500077"));
    MessageRecorder messages;
    QVERIFY(signature::openSignaturePad(&newForm, completeTicket()));
    SignaturePad *pad = SignaturePad::instance();
    QVERIFY(pad);
    QCOMPARE(pad->windowTitle(), QStringLiteral("New Door201"));

    QTest::mouseClick(pad->findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);

    const QString path = folder_->path() + QLatin1Char('/') + store::folderDateText(QDate(2026, 3, 9)) +
                         QStringLiteral("/sign40500001.BMP");
    QCOMPARE(newForm.shown, path);
    QCOMPARE(openForm.shown, QString());
    QImage saved(path, "BMP");
    QCOMPARE(saved.size(), SignaturePad::drawingSize());
    // Every seventh pixel in both directions is sampled, and all must be white on an untouched
    // pad.
    for (int y = 0; y < saved.height(); y += 7)
      for (int x = 0; x < saved.width(); x += 7)
        QCOMPARE(saved.pixelColor(x, y), QColor(Qt::white));
    QVERIFY(messages.messages().isEmpty());
    // The pad goes away after a good save. QTRY_VERIFY waits, since it may close later in the
    // event loop.
    QTRY_VERIFY(!SignaturePad::instance());
  }

  void unclosedCaptionSignsTheOpenDoorForm() {
    FakeForm newForm(QStringLiteral("New Door201"), QStringLiteral("40500001"));
    FakeForm openForm(QStringLiteral("Unclosed Door205"), QStringLiteral("40500077"));
    QVERIFY(signature::openSignaturePad(&newForm, completeTicket()));
    // Opened again from the other form: same pad, new caption, new owner.
    QVERIFY(signature::openSignaturePad(&openForm, completeTicket(QStringLiteral("40500077"))));
    QCOMPARE(SignaturePad::instance()->windowTitle(), QStringLiteral("Unclosed Door205"));
    QVERIFY(SignaturePad::instance()->saveSignature());
    // After the second open, the save files under the new owner's ticket and reaches only that
    // form.
    QVERIFY(openForm.shown.endsWith(QStringLiteral("/sign40500077.BMP")));
    QCOMPARE(newForm.shown, QString());
  }

  void strokeIsJoinedAndOnlyTheLeftButtonWrites() {
    FakeForm newForm(QStringLiteral("New Door201"), QStringLiteral("40500001"));
    QVERIFY(signature::openSignaturePad(&newForm, completeTicket()));
    SignaturePad *pad = SignaturePad::instance();
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(10, 40));
    // A single move from (10,40) to (200,40) with the left button held, so the pad must join the
    // two points itself.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 40), pad->mapToGlobal(QPointF(200, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pad, &move);
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(200, 40));
    // A fast stroke reports only its ends; the line between them is drawn all the same.
    QVERIFY(isBlack(pad->drawing(), 10, 40));
    QVERIFY(isBlack(pad->drawing(), 105, 40));
    // The pen reaches 2 pixels off the stroke's centre line but not 6.
    QVERIFY(isBlack(pad->drawing(), 105, 42)); // five pixels wide
    QVERIFY(!isBlack(pad->drawing(), 105, 46));

    // The move reports the right button held, and nothing is drawn.
    QMouseEvent rightDrag(QEvent::MouseMove, QPointF(50, 70), pad->mapToGlobal(QPointF(50, 70)), Qt::NoButton,
                          Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(pad, &rightDrag);
    QVERIFY(!isBlack(pad->drawing(), 50, 70));

    // Command11 clears the drawing back to white.
    QTest::mouseClick(pad->findChild<QPushButton *>(QStringLiteral("Command11")), Qt::LeftButton);
    QVERIFY(!isBlack(pad->drawing(), 105, 40));
  }

  void incompleteTicketOpensNoPad() {
    MessageRecorder messages;
    tickets::TicketRecord r = completeTicket();
    r.PaymentType = tickets::code::NoPayment;
    FakeForm newForm(QStringLiteral("New Door201"), QStringLiteral("40500001"));
    QVERIFY(!signature::openSignaturePad(&newForm, r));
    // The refusal comes with one message, and no pad is created.
    QCOMPARE(messages.texts(), QStringList({QStringLiteral("Please select Payment type.")}));
    QVERIFY(!SignaturePad::instance());
  }

  void unwritableFolderOrFileIsReportedAndThePadStays_data() {
    QTest::addColumn<int>("failingCall");
    QTest::newRow("folder") << 1;
    QTest::newRow("file") << 2;
  }

  void unwritableFolderOrFileIsReportedAndThePadStays() {
    QFETCH(int, failingCall);
    FakeForm newForm(QStringLiteral("New Door201"), QStringLiteral("40500001"));
    QVERIFY(signature::openSignaturePad(&newForm, completeTicket()));
    SignaturePad *pad = SignaturePad::instance();
    // A click alone leaves a black mark at the point.
    QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(30, 30));
    MessageRecorder messages;
    store::fileops::failAtCall(failingCall);
    // Call 1 fails the folder and call 2 the file. Either way the save fails with one message, and
    // the owner gets no path.
    QVERIFY(!pad->saveSignature());
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(newForm.shown, QString());
    QCOMPARE(SignaturePad::instance(), pad);
    QVERIFY(isBlack(pad->drawing(), 30, 30)); // the drawing is kept for another try

    store::fileops::failAtCall(0);
    // With failures off, the same pad and drawing save at once.
    QVERIFY(pad->saveSignature());
    QVERIFY(!newForm.shown.isEmpty());
  }

  // The pad files only what it was opened for: a form that is gone, or that shows
  // another ticket or date by the time Save is pressed, gets nothing.
  void padWhoseFormMovedOnSavesNothing_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("form closed") << QStringLiteral("gone");
    QTest::newRow("other ticket") << QStringLiteral("ticket");
    QTest::newRow("cleared") << QStringLiteral("cleared");
    QTest::newRow("other date") << QStringLiteral("date");
  }

  void padWhoseFormMovedOnSavesNothing() {
    QFETCH(QString, change);
    auto form = std::make_unique<FakeForm>(QStringLiteral("Unclosed Door201"), QStringLiteral("40500001"));
    QVERIFY(signature::openSignaturePad(form.get(), completeTicket()));
    // Each change happens after the pad opened, so the save refuses. The pad stays, and no file
    // appears in the trade date's folder.
    if (change == QLatin1String("gone"))
      form.reset();
    else if (change == QLatin1String("ticket"))
      form->ticket_ = QStringLiteral("40500002");
    else if (change == QLatin1String("cleared"))
      form->ticket_.clear();
    else
      form->date_ = QDate(2026, 3, 10);
    MessageRecorder messages;
    QVERIFY(!SignaturePad::instance()->saveSignature());
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY(SignaturePad::instance());
    const QDir day(folder_->path() + QLatin1Char('/') + store::folderDateText(QDate(2026, 3, 9)));
    QVERIFY(day.entryList(QDir::Files).isEmpty());
    if (form)
      QCOMPARE(form->shown, QString());
  }

  void lookOfThePad() {
    FakeForm newForm(QStringLiteral("New Door201"), QStringLiteral("40500001"));
    QVERIFY(signature::openSignaturePad(&newForm, completeTicket()));
    SignaturePad *pad = SignaturePad::instance();
    // The pad is 320 by 125.
    QCOMPARE(pad->size(), QSize(320, 125));
    // When VARNEL_SHOT is set, a grab of the main window is saved to the path it holds.
    if (!qEnvironmentVariableIsEmpty("VARNEL_SHOT"))
      main_->grab().save(qEnvironmentVariable("VARNEL_SHOT"));
  }

private:
  // cleanup resets main_ before folder_.
  std::unique_ptr<TempAppFolder> folder_;
  std::unique_ptr<app::MainWindow> main_;
};

QTEST_MAIN(TestSignaturePad)
#include "test_signature_pad.moc"
