/*
 * Turns cell values into display text. parsePattern reads a number pattern into a NumberPattern,
 * and formatNumber rounds the value through formatFixed to the pattern's largest number of
 * decimals, then trims, pads and groups that text. formatValue picks date, number or plain
 * formatting by the variant's type. plainText is the fallback for an empty format and for any type
 * a pattern does not apply to.
 */
#include "gui/widgets/displayformat.h"

#include "core/common/money.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace lend {

namespace {

// The parsed form of a number pattern: literal text before the first placeholder goes to prefix
// and everything after it to suffix, while the digit counts come from the '0' and '#'
// placeholders.
struct NumberPattern
{
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool groupThousands = false;
    bool hasDigits = false;
};

bool isDigitPlaceholder(QChar c)
{
    return c == u'0' || c == u'#';
}

NumberPattern parsePattern(const QString &pattern)
{
    NumberPattern p;
    bool afterPoint = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        QString &literal = p.hasDigits ? p.suffix : p.prefix;
        if (c == u'"' || c == u'\'') {
            // A quote with no closing partner takes the rest of the pattern as literal text.
            qsizetype end = pattern.indexOf(c, i + 1);
            if (end < 0)
                end = pattern.size();
            literal += pattern.mid(i + 1, end - i - 1);
            i = end;
        } else if (isDigitPlaceholder(c)) {
            if (afterPoint) {
                ++p.maxDecimals;
                if (c == u'0')
                    p.minDecimals = p.maxDecimals;
            } else if (c == u'0') {
                ++p.minIntegerDigits;
            }
            p.hasDigits = true;
        } else if (c == u'.' && !afterPoint && p.suffix.isEmpty() &&
                   (p.hasDigits ||
                    (i + 1 < pattern.size() && isDigitPlaceholder(pattern[i + 1])))) {
            // A point is the decimal separator only once, before any suffix, and only when a
            // placeholder came before it or follows right after it (".00"); otherwise, as in
            // "No.", it stays literal.
            afterPoint = true;
            p.hasDigits = true;
        } else if (c == u',' && p.hasDigits && !afterPoint && p.suffix.isEmpty()) {
            // A comma turns on grouping only among integer placeholders; before any placeholder or
            // after the point it is literal text.
            p.groupThousands = true;
        } else {
            literal += c;
        }
    }
    return p;
}

// Puts a comma before each group of three counted from the right: for "1234567" (n = 7) commas go
// before index 1 and index 4, giving "1,234,567".
QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

} // namespace

QString formatNumber(double value, const QString &pattern)
{
    // Example: "#,##0.00" parses to minIntegerDigits 1, minDecimals and maxDecimals 2, grouping
    // on, so 1234.5 comes out as "1,234.50".
    const NumberPattern p = parsePattern(pattern);
    // A pattern with no placeholders shows its literal text whatever the value.
    if (!p.hasDigits)
        return p.prefix;
    if (!std::isfinite(value))
        return p.prefix + QString::number(value) + p.suffix;

    QString text = formatFixed(value, p.maxDecimals);
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(u'.');
    QString whole = point < 0 ? text : text.left(point);
    QString decimals = point < 0 ? QString() : text.mid(point + 1);
    // Zero '#' decimals are dropped, but never fewer than minDecimals remain: with "0.##", 2.50
    // becomes "2.5" and 2.00 becomes "2".
    while (decimals.size() > p.minDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    // With no '0' in the integer part a zero whole part vanishes, so "#.##" shows 0.5 as ".5".
    if (whole == QLatin1String("0") && p.minIntegerDigits == 0)
        whole.clear();
    while (whole.size() < p.minIntegerDigits)
        whole.prepend(u'0');
    if (p.groupThousands)
        whole = groupThousands(whole);

    // The sign goes before the prefix, so "第0期" shows -3 as "-第3期".
    QString out = negative ? QStringLiteral("-") : QString();
    out += p.prefix + whole;
    if (!decimals.isEmpty())
        out += u'.' + decimals;
    return out + p.suffix;
}

bool isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString plainText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        if (stamp.time() == QTime(0, 0))
            return stamp.date().toString(QStringLiteral("yyyy-MM-dd"));
        return stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return value.toString();
    }
}

QString formatValue(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return {};
    if (format.isEmpty())
        return plainText(value);
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(format);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(format);
    default:
        return isNumeric(value) ? formatNumber(value.toDouble(), format) : plainText(value);
    }
}

} // namespace lend
