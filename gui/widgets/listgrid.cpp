/*
 * Converts a list column definition's display settings and values into the forms the grid uses. It
 * chooses a display format from the column kind and decimals, maps the definition's footer kind to
 * a GridFooter, and turns a ColumnValue into the QVariant a RowSet holds.
 */
#include "gui/widgets/listgrid.h"

namespace lend {

namespace {

QString numberPattern(int decimals)
{
    // For example, 2 decimals give "0.00" and 0 give "0".
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0");
}

} // namespace

QString gridDisplayFormat(ColumnKind kind, int decimals)
{
    switch (kind) {
    case ColumnKind::Amount:
    case ColumnKind::Decimal:
        return numberPattern(decimals);
    case ColumnKind::Code:
        // A code column with no decimals gets no format.
        return decimals > 0 ? numberPattern(decimals) : QString();
    case ColumnKind::Date:
        return QStringLiteral("yyyy-MM-dd");
    case ColumnKind::DateTime:
        return QStringLiteral("yyyy-MM-dd HH:mm:ss");
    case ColumnKind::Text:
    case ColumnKind::Lines:
    case ColumnKind::Integer:
        break;
    }
    return {};
}

GridFooter gridFooter(const ColumnFooter &footer, const QString &displayFormat)
{
    switch (footer.kind) {
    case ColumnFooter::Kind::None:
        break;
    case ColumnFooter::Kind::Text:
        return GridFooter::staticText(footer.text);
    case ColumnFooter::Kind::Count:
        return GridFooter::count(footer.text);
    case ColumnFooter::Kind::Sum:
        return GridFooter::sum(displayFormat);
    }
    return {};
}

QVariant gridValue(const ColumnValue &value)
{
    // The kinds are tried in this order, date-time first and integer before number, so a value
    // that answers to several takes the first. A value that answers to none becomes a null
    // QVariant, which sorts first and adds nothing to sums.
    if (const auto at = value.dateTime()) {
        if (at->hasTime())
            return at->toQDateTime();
        return at->date().toQDate();
    }
    if (const auto number = value.integer())
        return *number;
    if (const auto number = value.number())
        return *number;
    if (const auto text = value.text())
        return *text;
    return {};
}

} // namespace lend
