/*
 * Maps a cell value to its text, preferring the column's code table over its display format.
 */
#include "gui/widgets/gridcolumn.h"

#include "gui/widgets/displayformat.h"

namespace lend {

std::optional<QString> GridColumn::codeText(const QVariant &value) const
{
    if (value.isNull())
        return std::nullopt;
    // Matching goes through plainText, so a double 1.0 is compared as "1"; the first equal key
    // wins, and a key past the pick list's end counts as no match.
    const qsizetype i = keyList.indexOf(plainText(value));
    if (i < 0 || i >= pickList.size())
        return std::nullopt;
    return pickList[i];
}

QString GridColumn::shownText(const QVariant &value) const
{
    if (hasCodes()) {
        if (auto text = codeText(value))
            return *text;
    }
    return formatValue(value, displayFormat);
}

} // namespace lend
