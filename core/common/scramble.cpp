/*
 * Hides short secrets as hex text behind a fixed character permutation plus a swap of adjacent
 * pairs, and turns such text back into bytes. The substitution works per character and the swap by
 * position only, so the two steps commute; one helper therefore serves both directions with the
 * two tables exchanged.
 */
#include "core/common/scramble.h"

#include <algorithm>
#include <string_view>

namespace lend {

namespace {

// A character of `plain` is written as the character at the same place in `scrambled`. The
// table is part of the stored format: changing it makes stored secrets unreadable.
constexpr std::string_view plain = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view scrambled = "DP3N5UVLOXGW81Q9CS7EB420RYZTFKMA6IJH";

// Equal length and each character of plain exactly once make the table a one-to-one map, so
// unscrambleText restores every character; the static_assert checks this when the program is
// compiled.
constexpr bool isPermutationOfPlain(std::string_view text)
{
    if (text.size() != plain.size())
        return false;
    for (char c : plain) {
        if (std::count(text.begin(), text.end(), c) != 1)
            return false;
    }
    return true;
}
static_assert(isPermutationOfPlain(scrambled), "the substitution must be reversible");

QString substituteAndSwap(const QString &text, std::string_view from, std::string_view to)
{
    QString result = text;
    for (QChar &c : result) {
        // Characters from U+0080 on are left alone; the narrowing cast below would otherwise map
        // some of them onto table characters.
        if (c.unicode() < 0x80) {
            const auto at = from.find(static_cast<char>(c.unicode()));
            if (at != std::string_view::npos)
                c = QLatin1Char(to[at]);
        }
    }
    // "abcde" becomes "badce": an odd last character stays where it is.
    for (qsizetype i = 0; i + 1 < result.size(); i += 2)
        std::swap(result[i], result[i + 1]);
    return result;
}

int hexDigit(QChar c)
{
    constexpr std::string_view digits = "0123456789ABCDEFX";
    const QChar upper = c.toUpper();
    const auto at = upper.unicode() < 0x80 ? digits.find(static_cast<char>(upper.unicode()))
                                           : std::string_view::npos;
    return at == std::string_view::npos ? 17 : static_cast<int>(at);
}

} // namespace

QString bytesToHex(const QByteArray &bytes, qsizetype count)
{
    // A negative count gives an empty text; a count past the end takes every byte, so bytes "AB"
    // with count 1 give "41".
    const QByteArray first = bytes.left(std::max<qsizetype>(count, 0));
    return QString::fromLatin1(first.toHex().toUpper());
}

QByteArray hexToBytes(const QString &hex)
{
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>((16 * hexDigit(hex.at(i)) + hexDigit(hex.at(i + 1))) % 256);
    return bytes;
}

QString scrambleText(const QString &text)
{
    return substituteAndSwap(text, plain, scrambled);
}

QString unscrambleText(const QString &text)
{
    return substituteAndSwap(text, scrambled, plain);
}

} // namespace lend
