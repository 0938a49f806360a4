#include "printing/ui/printer.h"

#include "app/ui/message_box.h"
#include "printing/ui/placeholder_signature.h"
#include "printing/ui/print_queue.h"
#include "store/user_database.h"

#include <QCursor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtMath>

#include <map>
#include <memory>

namespace printing {

namespace {

QString testPdfPath;

constexpr double kTwipsPerInch = 1440;
// A picture is painted at its own size: one screen pixel is 15 twips.
constexpr int kTwipsPerPixel = 15;

// The receipts were laid out for a narrow face of Arial's widths: in a wider face
// the labels run into the values placed beside them. Without such a face the
// condensed cut of the device's own face is used.
QFont printFont(QFont font) {
  for (const char *family : {"Arial", "Liberation Sans", "Arimo"}) {
    if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
      font.setFamily(QString::fromLatin1(family));
      return font;
    }
  }
  font.setStretch(QFont::Condensed);
  return font;
}

// Only the size changes; a point is 20 twips, and the painter counts in twips.
int pixelSizeOf(double size) { return qMax(1, qRound(size * 20)); }

// Every picture the steps name, loaded before the first stroke so that a picture
// that cannot be read fails the job before anything reaches the paper.
bool loadPictures(const PrintSteps &steps, std::map<QString, QImage> &pictures) {
  for (const PrintStep &step : steps) {
    if (step.kind != PrintStep::Kind::Picture || pictures.count(step.text))
      continue;
    QImage image =
        step.text.isEmpty() ? placeholderSignature(store::session().sharedFolder()) : QImage(step.text);
    if (image.isNull())
      return false;
    pictures[step.text] = image;
  }
  return true;
}

// Shows the busy pointer until the job is over.
class BusyPointer {
public:
  BusyPointer() {
    if (qGuiApp)
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~BusyPointer() { restore(); }
  void restore() {
    if (qGuiApp && !restored_)
      QGuiApplication::restoreOverrideCursor();
    restored_ = true;
  }

private:
  bool restored_ = false;
};

} // namespace

bool paintSteps(QPagedPaintDevice &device, const PrintSteps &steps) {
  std::map<QString, QImage> pictures;
  if (!loadPictures(steps, pictures))
    return false;
  QPainter painter;
  if (!painter.begin(&device))
    return false;
  // Logical units are twips from the printable area's top left corner.
  const double toDeviceX = device.logicalDpiX() / kTwipsPerInch;
  const double toDeviceY = device.logicalDpiY() / kTwipsPerInch;
  painter.setWorldTransform(QTransform::fromScale(toDeviceX, toDeviceY));
  const double printableWidth = device.width() / toDeviceX;
  painter.setPen(Qt::black);

  QFont font = printFont(painter.font());
  for (const PrintStep &step : steps) {
    switch (step.kind) {
    case PrintStep::Kind::NewPage:
      if (!device.newPage()) {
        painter.end();
        return false;
      }
      break;
    case PrintStep::Kind::Picture: {
      const QImage &image = pictures.at(step.text);
      const int width = step.width > 0 ? step.width : image.width() * kTwipsPerPixel;
      const int height = step.height > 0 ? step.height : image.height() * kTwipsPerPixel;
      painter.drawImage(QRectF(step.x, step.y, width, height), image);
      break;
    }
    case PrintStep::Kind::Text: {
      font.setPixelSize(pixelSizeOf(step.size));
      painter.setFont(font);
      const QFontMetricsF metrics(font, &device);
      const double x = step.centred ? (printableWidth - metrics.horizontalAdvance(step.text)) / 2 : step.x;
      // The position names the top of the text; the painter wants its baseline.
      painter.drawText(QPointF(x, step.y + metrics.ascent()), step.text);
      break;
    }
    }
  }
  return painter.end();
}

bool printOnDefaultPrinter(const PrintSteps &steps) {
  return printOnDefaultPrinter([&steps](QPagedPaintDevice &device) { return paintSteps(device, steps); });
}

bool printOnDefaultPrinter(const PagePainter &paint) {
  bool printed = false;
  BusyPointer busy;
  if (!testPdfPath.isEmpty()) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(testPdfPath);
    printed = paint(printer);
  } else {
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    // A stopped queue would hold the job and a rejecting one refuse it, both without
    // a word to the person at the door: ask the print system before drawing.
    if (!target.isNull() && queue::takesJobs(target.printerName())) {
      {
        QPrinter printer(target, QPrinter::HighResolution);
        printed = printer.isValid() && paint(printer);
      }
      // The job is handed over when the drawing ends; the print system's answer to
      // that hand-over is the last one on this thread.
      printed = printed && queue::lastJobTaken();
    }
  }
  busy.restore();
  if (!printed)
    app::showMessage(QStringLiteral("Please check your printer setup."), app::Buttons::Ok,
                     QStringLiteral("Printer Error!!"));
  return printed;
}

int printedWidth(const QString &text, double size) {
  QFont font = printFont(QFont());
  font.setPixelSize(pixelSizeOf(size));
  return qCeil(QFontMetricsF(font).horizontalAdvance(text));
}

QSize printablePage() {
  const QPrinterInfo target = testPdfPath.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo();
  std::unique_ptr<QPrinter> printer = target.isNull()
                                          ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                          : std::make_unique<QPrinter>(target, QPrinter::HighResolution);
  if (target.isNull())
    printer->setOutputFormat(QPrinter::PdfFormat);
  const int dpiX = printer->logicalDpiX();
  const int dpiY = printer->logicalDpiY();
  return {dpiX > 0 ? int(printer->width() * kTwipsPerInch / dpiX) : 0,
          dpiY > 0 ? int(printer->height() * kTwipsPerInch / dpiY) : 0};
}

QPageLayout defaultPrinterPage() {
  const QPrinterInfo target = QPrinterInfo::defaultPrinter();
  if (testPdfPath.isEmpty() && !target.isNull()) {
    const QPrinter printer(target, QPrinter::HighResolution);
    if (printer.isValid())
      return printer.pageLayout();
  }
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 5, 5, 5),
                     QPageLayout::Millimeter);
}

void printToFileForTest(const QString &pdfPath) { testPdfPath = pdfPath; }

} // namespace printing
