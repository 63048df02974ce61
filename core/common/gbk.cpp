#include "core/common/gbk.h"

#include "core/common/fileerror.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <stdexcept>

namespace lend {

namespace {

// Qt reaches GBK through ICU by name only; encodingForName() does not list it.
constexpr char gbkName[] = "GBK";

QStringEncoder gbkEncoder()
{
    QStringEncoder encoder(gbkName);
    if (!encoder.isValid())
        throw std::runtime_error("this Qt build has no GBK converter");
    return encoder;
}

QStringDecoder gbkDecoder()
{
    QStringDecoder decoder(gbkName);
    if (!decoder.isValid())
        throw std::runtime_error("this Qt build has no GBK converter");
    return decoder;
}

} // namespace

QByteArray toGbk(const QString &text)
{
    QStringEncoder encoder = gbkEncoder();
    return encoder.encode(text);
}

QString fromGbk(const QByteArray &bytes)
{
    QStringDecoder decoder = gbkDecoder();
    return decoder.decode(bytes);
}

QByteArray toGb18030(const QString &text)
{
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        throw std::runtime_error("this Qt build has no GB18030 converter");
    return encoder.encode(text);
}

QString fromGb18030(const QByteArray &bytes)
{
    QStringDecoder decoder("GB18030");
    if (!decoder.isValid())
        throw std::runtime_error("this Qt build has no GB18030 converter");
    return decoder.decode(bytes);
}

qsizetype gbkByteLength(const QString &text)
{
    return toGbk(text).size();
}

QStringList gbkLines(const QByteArray &bytes)
{
    // GBK trail bytes are never CR or LF, so splitting the decoded text is safe.
    QStringList lines = fromGbk(bytes).split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

QStringList readGbkLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return gbkLines(bytes);
}

void writeGbkLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += toGbk(line) + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace lend
