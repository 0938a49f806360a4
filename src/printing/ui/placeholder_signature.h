#pragma once
// The picture shown in the ticket form's signature box and printed on a receipt while
// a ticket has no signature of its own.

#include <QImage>
#include <QString>

namespace printing {

// The file of the shared folder that holds the placeholder, drawn at build time.
inline constexpr char kPlaceholderFileName[] = "signature.jpg";

// The word Signature in light grey serif italics on white, 370 x 80 pixels. The build
// writes this drawing to the placeholder file; it stands in when that file is missing.
QImage drawnPlaceholderSignature();

// The shared folder's placeholder file when it is there and reads as a picture,
// else the drawn placeholder.
QImage placeholderSignature(const QString &sharedFolder);

} // namespace printing
