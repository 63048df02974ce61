// Decoding of JPEG pictures (the program's logo in the About window) with libjpeg. Only
// decompression is used; a damaged or unsupported file is refused with a reason, never shown
// half decoded.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace lend {

struct DecodedJpeg
{
    QImage image;  // RGB888; null when the picture was refused
    QString error; // why it was refused; empty on success

    bool ok() const { return !image.isNull(); }
};

DecodedJpeg decodeJpeg(const QByteArray &bytes);
DecodedJpeg decodeJpegFile(const QString &path);

} // namespace lend
