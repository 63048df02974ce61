// The GBK code page where bytes matter: the system's text files (layouts, the message
// template, update lists, scripts), input limits counted in bytes, and pinyin initials. The
// database itself stores UTF-8; texts inside the program are QString.
//
// Bytes are GB18030, which is byte-identical to GBK for every GBK character, so the files of
// earlier releases read and write the same; a character GBK lacks (a rare character of a name,
// 生僻字) keeps its own GB18030 code of two or four bytes instead of becoming '?'.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lend {

QByteArray toGb18030(const QString &text);
// Byte sequences that are not GB18030 become U+FFFD; an incomplete last character is dropped.
QString fromGb18030(const QByteArray &bytes);
// Length as the input limits count it: a GBK Chinese character is two bytes, a character
// outside GBK two or four.
qsizetype gb18030ByteLength(const QString &text);

// The longest start of the text within `limit` bytes, cut between whole characters.
QString leftBytes(const QString &text, qsizetype limit);

// Whether every character of the text can be stored and written to a file: a lone surrogate
// (half of a character) has no encoding at all, and NUL ends a text in C and in files.
bool isStorableText(const QString &text);

// Lines of GBK text; lines end with CR LF or LF, and a line end after the last line does not
// start another line.
QStringList gbkLines(const QByteArray &bytes);
// Lines of a GBK text file; lines end with CR LF or LF, and a line end after the last line
// does not start another line. Throws FileError when the file cannot be read.
QStringList readGbkLines(const QString &path);
// Writes the lines as GBK (GB18030), each followed by CR LF, replacing the file only once
// everything is written. Throws FileError when the file cannot be written.
void writeGbkLines(const QString &path, const QStringList &lines);

} // namespace lend
