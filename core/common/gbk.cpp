/*
 * Every conversion builds a fresh GB18030 encoder or decoder, so no converter state carries from
 * one text to the next. The line readers decode the whole byte array and then split it on LF. The
 * writer builds all the bytes first, and QSaveFile then replaces the file. leftBytes measures a
 * text by encoding each character on its own.
 */
#include "core/common/gbk.h"

#include "core/common/fileerror.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <stdexcept>

namespace lend {

namespace {

// Qt reaches GB18030 through ICU by name only.
constexpr char codecName[] = "GB18030";

QStringEncoder encoder()
{
    // Throwing here, instead of returning an invalid converter, stops a missing codec from quietly
    // producing empty output.
    QStringEncoder encoder(codecName);
    if (!encoder.isValid())
        throw std::runtime_error("this Qt build has no GB18030 converter");
    return encoder;
}

QStringDecoder decoder()
{
    QStringDecoder decoder(codecName);
    if (!decoder.isValid())
        throw std::runtime_error("this Qt build has no GB18030 converter");
    return decoder;
}

} // namespace

QByteArray toGb18030(const QString &text)
{
    // A new encoder on each call keeps the state of an earlier text out of this one.
    QStringEncoder gb18030 = encoder();
    return gb18030.encode(text);
}

QString fromGb18030(const QByteArray &bytes)
{
    QStringDecoder gb18030 = decoder();
    return gb18030.decode(bytes);
}

qsizetype gb18030ByteLength(const QString &text)
{
    return toGb18030(text).size();
}

QString leftBytes(const QString &text, qsizetype limit)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A surrogate pair is one character.
        const qsizetype length = text.at(end).isHighSurrogate() && end + 1 < text.size() &&
                                         text.at(end + 1).isLowSurrogate()
                                     ? 2
                                     : 1;
        bytes += gb18030ByteLength(text.mid(end, length));
        // The cut stops at the first character that would pass the limit, so a shorter character
        // after it is not squeezed in.
        if (bytes > limit)
            break;
        end += length;
    }
    return text.left(end);
}

bool isStorableText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isNull())
            return false;
        // A high surrogate followed by a low one is a whole character, so the pair is skipped
        // together.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        // Only a surrogate outside a pair gets here: a lone low surrogate, or a high one at the
        // end or before anything other than a low one.
        if (c.isSurrogate())
            return false;
    }
    return true;
}

QStringList gbkLines(const QByteArray &bytes)
{
    // GB18030 trail bytes are never CR or LF, so splitting the decoded text is safe.
    QStringList lines = fromGb18030(bytes).split(QLatin1Char('\n'));
    // split always returns at least one element, so last() has an element to read; empty input
    // gives an empty list.
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        // Only one CR is removed, so a line ending in CR CR LF keeps one CR.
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
    // readAll has no error return of its own, so the file's error state is checked after it.
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return gbkLines(bytes);
}

void writeGbkLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += toGb18030(line) + "\r\n";
    QSaveFile file(path);
    // The checks short-circuit, so commit runs only after a complete write; without a commit the
    // old file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace lend
