// Writes the placeholder signature picture that sits beside the program:
//   make_placeholder <output.jpg>
#include "printing/ui/placeholder_signature.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_placeholder <output.jpg>\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return printing::drawnPlaceholderSignature().save(QString::fromLocal8Bit(argv[1]), "JPG", 90) ? 0 : 1;
}
