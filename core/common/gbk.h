// The GBK code page where bytes matter: the system's text files (layouts, the message
// template, update lists, scripts), input limits counted in bytes, and pinyin initials. The
// database itself stores UTF-8; texts inside the program are QString.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lend {

// Characters that GBK cannot represent become '?'.
QByteArray toGbk(const QString &text);
// Byte sequences that are not GBK become U+FFFD; an incomplete last character is dropped.
QString fromGbk(const QByteArray &bytes);
// GB18030: the GBK bytes of every character GBK has, and four-byte codes for the rest (rare
// characters of names), so no character is lost where bytes leave the program.
QByteArray toGb18030(const QString &text);
QString fromGb18030(const QByteArray &bytes);
// Length as the input limits count it: a Chinese character is two bytes.
qsizetype gbkByteLength(const QString &text);

// Lines of GBK text; lines end with CR LF or LF, and a line end after the last line does not
// start another line.
QStringList gbkLines(const QByteArray &bytes);
// Lines of a GBK text file; lines end with CR LF or LF, and a line end after the last line
// does not start another line. Throws FileError when the file cannot be read.
QStringList readGbkLines(const QString &path);
// Writes the lines as GBK, each followed by CR LF, replacing the file only once everything is
// written. Throws FileError when the file cannot be written.
void writeGbkLines(const QString &path, const QStringList &lines);

} // namespace lend
