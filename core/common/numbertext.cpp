/*
 * These helpers work on single characters without any locale: blanks and points are handled before
 * numeric conversion, and the digit checks accept only ASCII 0 to 9.
 */
#include "core/common/numbertext.h"

namespace lend {

QString normalizeNumberText(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char(' '));
    // Example: "   .    " loses its blanks to become ".", which turns into "0.0"; "12." becomes
    // "12", and an all-blank text becomes "0".
    if (result == QLatin1String(".") || result == QLatin1String(".0"))
        result = QStringLiteral("0.0");
    if (result.endsWith(QLatin1Char('.')))
        result.chop(1);
    if (result.isEmpty())
        result = QStringLiteral("0");
    return result;
}

QString padZeros(const QString &text, int width)
{
    // A zero or negative width also returns the text unchanged.
    if (width <= text.size())
        return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

bool isSignedDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    QStringView digits(text);
    if (digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-'))
        digits = digits.mid(1);
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool isMobileNumber(const QString &text)
{
    const QString number = text.trimmed();
    if (number.size() != 11 || !number.startsWith(QLatin1Char('1')) || !isSignedDigits(number))
        return false;
    // Eleven digits starting with 1 fit easily in qint64; the range then rules out the prefixes
    // 10, 11, 12 and 19.
    const qint64 value = number.toLongLong();
    return value >= 13000000000LL && value <= 18999999999LL;
}

} // namespace lend
