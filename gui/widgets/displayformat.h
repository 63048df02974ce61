// Display formats of grid cells and footers. A number pattern is one section of digit
// placeholders with literal text around it: "0.00", "0.0000", "#,##0.00", "第0期", "合计0条"
// ('0' a digit always shown, '#' a digit shown when needed, ',' groups thousands, text in
// quotes stays literal). Dates take Qt's date pattern letters: "yyyy-MM-dd", "yy-MM-dd".
#pragma once

#include <QString>
#include <QVariant>

namespace lend {

// Rounds halves away from zero; a pattern without digit placeholders gives its literal text.
QString formatNumber(double value, const QString &pattern);

// A value as text without any display format: whole numbers in decimal, doubles with up to 15
// significant digits, dates "yyyy-MM-dd", stamps "yyyy-MM-dd HH:mm:ss" (the date alone at
// midnight), NULL empty.
QString plainText(const QVariant &value);

// A value through a column's display format: dates and stamps by the date pattern, numbers
// by the number pattern, anything else (and an empty format) as plainText.
QString formatValue(const QVariant &value, const QString &format);

// Whether the value is one the number patterns apply to (whole numbers and doubles).
bool isNumeric(const QVariant &value);

} // namespace lend
