// The columns of a list, defined once beside the list's query and shown both by the window's
// grid and by lendctl: the field (the column name, also lendctl's CSV and JSON key), the title
// ("上级|下级" for two levels), the kind of value, code captions, the footer, whether the grid
// hides it, its width in the grid, and how its value is read from a row of the query.
#pragma once

#include "core/common/date.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace lend {

enum class ColumnKind {
    Text,
    Lines, // a text whose line breaks belong to it (the history of collection notices)
    Integer,
    Amount,   // yuan: `decimals` in the grid; tables for people always show two ("0.00")
    Decimal,  // a number with `decimals` decimals everywhere (rates in percent)
    Date,     // the day of a date or stamp
    DateTime, // the day and the time of day
    Code,     // a code of the database, shown as its caption
};

// The footer cell under a column: nothing, a static text ("合计"), the row count in a number
// pattern whose one '0' stands for the count ("0条", "合计0条"), or the sum of the column.
struct ColumnFooter
{
    enum class Kind { None, Text, Count, Sum };
    Kind kind = Kind::None;
    QString text{}; // the static text, or the count's pattern

    static ColumnFooter staticText(const QString &text) { return {Kind::Text, text}; }
    static ColumnFooter count(const QString &pattern) { return {Kind::Count, pattern}; }
    static ColumnFooter sum() { return {Kind::Sum, {}}; }

    // The count's pattern with `rows` in place of its '0'.
    QString countText(qsizetype rows) const;
};

// A cell's value as a row of the query holds it: empty (a blank cell, null for programs), a
// text, a whole number, a real number or a date with its time of day. A missing optional is
// empty; a Date is a DateTime at midnight.
class ColumnValue
{
public:
    ColumnValue() = default;
    ColumnValue(const QString &text) : m_value(text) {}
    ColumnValue(qint64 number) : m_value(number) {}
    ColumnValue(int number) : m_value(qint64(number)) {}
    ColumnValue(double number) : m_value(number) {}
    ColumnValue(const DateTime &at) : m_value(at) {}
    ColumnValue(Date date) : m_value(DateTime(date)) {}
    template <typename T>
    ColumnValue(const std::optional<T> &value)
        : ColumnValue(value ? ColumnValue(*value) : ColumnValue())
    {
    }

    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    // Each reader gives nothing when the value is of another type.
    std::optional<QString> text() const;
    std::optional<qint64> integer() const;
    std::optional<double> number() const; // a whole or a real number
    std::optional<DateTime> dateTime() const;

private:
    std::variant<std::monostate, QString, qint64, double, DateTime> m_value;
};

// One column of the list whose query gives rows of type `Row`. Written with designated
// initialisers, e.g.
//   {.field = "BillID", .title = "借贷单号", .width = 110,
//    .footer = ColumnFooter::staticText("合计"), .value = &LoanListRow::billId}
template <typename Row> struct ListColumn
{
    QString field{};
    QString title{}; // levels separated by "|": "本期应还|本金" is "本期应还" over "本金"
    ColumnKind kind = ColumnKind::Text;
    int decimals = 0; // Amount, Decimal; a Code column the grid shows as a number
    // Code: the caption of code i. The grid's code table may hold only the first
    // `gridCodeCount` of them; a code past those shows in the grid as its number (with
    // `decimals`), while lendctl prints every caption.
    QStringList codeCaptions{};
    // Code: the name lendctl's CSV and JSON give for code i in place of its number ("1-30");
    // without names they give the number.
    QStringList codeNames{};
    std::optional<qsizetype> gridCodeCount{};
    ColumnFooter footer{};
    bool hidden = false; // the grid keeps it out of sight, lendctl does not print it
    int width = 80;      // pixels in the grid
    // The grid's date or number pattern where it is not the kind's own ("第0期", "yy-MM-dd");
    // lendctl ignores it.
    QString gridFormat{};
    std::function<ColumnValue(const Row &)> value{};

    // How many codes the grid's code table holds.
    qsizetype gridCodes() const { return gridCodeCount.value_or(codeCaptions.size()); }
};

template <typename Row> using ListColumns = std::vector<ListColumn<Row>>;

} // namespace lend
