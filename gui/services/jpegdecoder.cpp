#include "gui/services/jpegdecoder.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace lend {

namespace {

// The same bound as Qt's own image readers (128 MB).
constexpr quint64 kMaxDecodedBytes = 128ull * 1024 * 1024;

// libjpeg reports a fatal error by calling error_exit, which must not return. It jumps back to
// the stage that started the call; the stages below hold no object with a destructor, so
// nothing is skipped by the jump. Warnings (corrupt data the library would paper over with
// grey) are counted and make the picture refused afterwards.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool corrupt;
};

void onFatalError(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr info, int level)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    if (level < 0 && !errors->corrupt) {
        errors->corrupt = true;
        (*info->err->format_message)(info, errors->message);
    }
}

struct Decoder
{
    jpeg_decompress_struct info;
    ErrorManager errors;
};

// Stage 1: reads the header and starts decompression into 8-bit RGB.
bool startDecoding(Decoder &decoder, const unsigned char *data, unsigned long size)
{
    if (setjmp(decoder.errors.jump))
        return false;
    jpeg_mem_src(&decoder.info, data, size);
    jpeg_read_header(&decoder.info, TRUE);
    if (decoder.info.jpeg_color_space == JCS_CMYK || decoder.info.jpeg_color_space == JCS_YCCK) {
        std::snprintf(decoder.errors.message, sizeof decoder.errors.message,
                      "CMYK pictures are not supported");
        return false;
    }
    decoder.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder.info);
    return decoder.info.output_components == 3;
}

// Stage 2: decodes every row into `rows`, one pointer per output line.
bool readRows(Decoder &decoder, unsigned char *const *rows)
{
    if (setjmp(decoder.errors.jump))
        return false;
    while (decoder.info.output_scanline < decoder.info.output_height) {
        JSAMPROW row = rows[decoder.info.output_scanline];
        jpeg_read_scanlines(&decoder.info, &row, 1);
    }
    jpeg_finish_decompress(&decoder.info);
    return true;
}

DecodedJpeg refused(const QString &reason)
{
    return {QImage(), reason};
}

} // namespace

DecodedJpeg decodeJpeg(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return refused(QStringLiteral("empty file"));

    Decoder decoder{};
    decoder.info.err = jpeg_std_error(&decoder.errors.base);
    decoder.errors.base.error_exit = onFatalError;
    decoder.errors.base.emit_message = onMessage;
    jpeg_create_decompress(&decoder.info);
    struct Destroy
    {
        jpeg_decompress_struct *info;
        ~Destroy() { jpeg_destroy_decompress(info); }
    } destroy{&decoder.info};

    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    if (!startDecoding(decoder, data, static_cast<unsigned long>(bytes.size())))
        return refused(QString::fromLocal8Bit(decoder.errors.message));

    // A damaged frame header can claim any size up to 65500 × 65500; such a claim is refused
    // before memory is taken for it.
    const quint64 width = decoder.info.output_width;
    const quint64 height = decoder.info.output_height;
    if (width * height * 3 > kMaxDecodedBytes)
        return refused(QStringLiteral("picture too large: %1 × %2").arg(width).arg(height));
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB888);
    if (image.isNull())
        return refused(QStringLiteral("not enough memory for the picture"));
    QList<unsigned char *> rows(image.height());
    for (int y = 0; y < image.height(); ++y)
        rows[y] = image.scanLine(y);

    if (!readRows(decoder, rows.constData()) || decoder.errors.corrupt)
        return refused(QString::fromLocal8Bit(decoder.errors.message));
    return {image, QString()};
}

DecodedJpeg decodeJpegFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
    return decodeJpeg(file.readAll());
}

} // namespace lend
