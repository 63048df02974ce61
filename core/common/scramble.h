// Reversible scrambling of short secrets kept in settings files (the text-message password):
// the secret's bytes in hexadecimal, then a fixed character substitution and a swap of each
// adjacent pair of characters. It hides the value from a casual reader; it is no encryption.
#pragma once

#include <QByteArray>
#include <QString>

namespace lend {

// The first `count` bytes (at most all of them), each as two upper-case hex digits ("AB" gives
// "4142").
QString bytesToHex(const QByteArray &bytes, qsizetype count);

// Each pair of characters becomes one byte: 16 x digit(first) + digit(second), modulo 256,
// where a digit is the position of the upper-cased character in "0123456789ABCDEFX" (so X is
// 16) and 17 for any other character. Fewer than two characters give nothing; an odd last
// character is ignored.
QByteArray hexToBytes(const QString &hex);

// Substitutes each digit and upper-case letter through a fixed permutation (other characters
// stay), then swaps the 1st with the 2nd character, the 3rd with the 4th, and so on.
QString scrambleText(const QString &text);
// The inverse of scrambleText: substitutes back and swaps the same pairs.
QString unscrambleText(const QString &text);

} // namespace lend
