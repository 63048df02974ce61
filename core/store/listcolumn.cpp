/*
 * Implements the footer's count text and the typed readers of ColumnValue. Each reader looks at
 * the variant's alternative and gives nothing for any other. number() widens a whole number to
 * double, so code that needs a number accepts either kind.
 */
#include "core/store/listcolumn.h"

namespace lend {

QString ColumnFooter::countText(qsizetype rows) const
{
    // Only the first '0' is replaced. For example, "合计0条" with 12 rows gives "合计12条". A pattern
    // without a '0' is returned unchanged.
    const qsizetype at = text.indexOf(u'0');
    if (at < 0)
        return text;
    return text.left(at) + QString::number(rows) + text.mid(at + 1);
}

std::optional<QString> ColumnValue::text() const
{
    if (const auto *text = std::get_if<QString>(&m_value))
        return *text;
    return std::nullopt;
}

std::optional<qint64> ColumnValue::integer() const
{
    if (const auto *number = std::get_if<qint64>(&m_value))
        return *number;
    return std::nullopt;
}

std::optional<double> ColumnValue::number() const
{
    if (const auto *number = std::get_if<qint64>(&m_value))
        return static_cast<double>(*number);
    if (const auto *number = std::get_if<double>(&m_value))
        return *number;
    return std::nullopt;
}

std::optional<DateTime> ColumnValue::dateTime() const
{
    if (const auto *at = std::get_if<DateTime>(&m_value))
        return *at;
    return std::nullopt;
}

} // namespace lend
