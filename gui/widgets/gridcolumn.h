// One column of a data grid: the field it shows, its title, width, display format, code
// table and footer. Written with designated initialisers, e.g.
//   {.field = "BillID", .title = "借贷单号", .footer = GridFooter::staticText("合计")}
//   {.field = "PayBJ", .title = "本期应还|本金", .displayFormat = "0.00",
//    .footer = GridFooter::sum("0.00")}
//   {.field = "LLType", .title = "利率类型", .keyList = {"0", "1"}, .pickList = {"日", "月"}}
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace lend {

// The footer cell under a column: nothing, a static text, the row count or the sum of the
// column's field over the rows shown, each number with its own pattern ("0条", "合计0条",
// "共0期", "0.00").
struct GridFooter
{
    enum class Kind { None, Text, Count, Sum };
    Kind kind = Kind::None;
    QString text{};   // the static text
    QString format{}; // number pattern of a count or sum; empty: a sum takes the column's format

    static GridFooter staticText(const QString &text) { return {Kind::Text, text, {}}; }
    static GridFooter count(const QString &format) { return {Kind::Count, {}, format}; }
    static GridFooter sum(const QString &format = {}) { return {Kind::Sum, {}, format}; }
};

struct GridColumn
{
    enum class Align { Auto, Left, Center, Right }; // Auto: numbers right, everything else left

    QString field{};
    QString title{}; // levels separated by "|": "本期应还|本金" is "本期应还" over "本金"
    int width = 80; // pixels
    bool visible = true;
    QString displayFormat{}; // number or date pattern (displayformat.h); empty: plain text
    Align align = Align::Auto;
    // Code table: a value whose text equals keyList[i] (whole text, case-sensitive) is shown
    // as pickList[i]. Both lists have the same length.
    QStringList keyList{};
    QStringList pickList{};
    GridFooter footer{};

    bool hasCodes() const { return !keyList.isEmpty(); }
    // The pick-list text of `value`, or nothing when the value is not in the key list.
    std::optional<QString> codeText(const QVariant &value) const;
    // What the grid shows and prints for `value`: its code text when the key list has it,
    // otherwise the value through the display format.
    QString shownText(const QVariant &value) const;
};

} // namespace lend
