// Pinyin initials of Chinese names, used to fill the short codes of customers and providers.
// Works on GBK bytes: first-level characters (lead bytes 0xB0..0xD7) are ordered by reading
// and found through a range table, second-level ones (0xD8..0xF7) through a letter per code.
#pragma once

#include <QByteArray>
#include <QString>

namespace lend {

// Upper-case initial of the double-byte character lead/trail, a blank for a code without a
// letter in the second-level table, or 0 when the code is no GB2312 Chinese character
// (punctuation, symbols, full-width letters, bytes outside the tables).
char pinyinInitial(unsigned char lead, unsigned char trail);

// Initials of the Chinese characters of a GBK (GB18030) byte text, other bytes copied as they
// are: lower case stays lower case, double-byte characters from lead byte 0xA0 on without a
// letter are dropped, and a lone last byte (a cut double-byte character) is kept. A character
// GBK lacks, and a GBK character whose lead byte lies below 0xA0, is copied whole, so none of
// its later bytes is read as the start of another character.
QByteArray pinyinInitialsGbk(const QByteArray &gbk);

// The same for a text, through its GB18030 bytes ("张三" gives "ZS", "李小龙abc" "LXLabc",
// "王𠀀" "W𠀀").
QString pinyinInitials(const QString &text);

} // namespace lend
