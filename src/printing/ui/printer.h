#pragma once
// Drawing print steps: on the default printer for the program, on a PDF in tests.

#include "printing/print_steps.h"

#include <QPageLayout>
#include <QSize>

#include <functional>

class QPagedPaintDevice;

namespace printing {

// Draws the steps on a paged device (a NewPage step starts a new page). Positions
// count in twips from the top left of the printable area; a picture step with no
// path draws the placeholder signature of the application folder. False when painting could not
// start or a picture could not be loaded; nothing is drawn then.
bool paintSteps(QPagedPaintDevice &device, const PrintSteps &steps);
// The width in twips a text step of that font size takes when painted.
int printedWidth(const QString &text, double size);
// The printable width and height in twips of the page printOnDefaultPrinter draws on:
// the default printer's, a PDF page's when there is none or a test file is set; 0
// when it cannot be told.
QSize printablePage();
// Prints the steps as one job on the system's default printer, with the busy
// pointer meanwhile. With no default printer, a queue that is stopped, rejects jobs
// or is gone, a job the print system refused, or any other failure, shows "Please
// check your printer setup." titled "Printer Error!!" and returns false.
bool printOnDefaultPrinter(const PrintSteps &steps);
// The same for any drawing: the painter is handed the printer and says whether it
// drew the job (ending its painting hands the job over).
using PagePainter = std::function<bool(QPagedPaintDevice &)>;
bool printOnDefaultPrinter(const PagePainter &paint);

// The page of the default printer, its size and margins, so that a copy of a job
// looks as the printed one. With no default printer: A4 with 15 mm margin on the
// left, where a CMP10 receipt's signature starts 1.4 cm left of the printable area,
// and 5 mm on the other sides.
QPageLayout defaultPrinterPage();

// Test seam: with a path, printOnDefaultPrinter writes its job to that PDF file
// instead of the default printer; an empty path brings the printer back.
void printToFileForTest(const QString &pdfPath);

} // namespace printing
