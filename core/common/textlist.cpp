/*
 * Three independent helpers: a linear search of a string list, a count of non-overlapping
 * occurrences, and a replacement of the first occurrence only.
 */
#include "core/common/textlist.h"

namespace lend {

int indexOfText(const QStringList &list, const QString &text, bool prefix)
{
    for (int i = 0; i < list.size(); ++i) {
        if (prefix ? list.at(i).startsWith(text) : list.at(i) == text)
            return i;
    }
    return -1;
}

int countOccurrences(const QString &part, const QString &text)
{
    // An empty part is found at every position, so the search below would never advance.
    if (part.isEmpty())
        return 0;
    int count = 0;
    qsizetype from = text.indexOf(part);
    while (from >= 0) {
        ++count;
        // The search resumes after the match, so "aa" occurs once in "aaa".
        from = text.indexOf(part, from + part.size());
    }
    return count;
}

QString replaceFirst(const QString &text, const QString &oldPart, const QString &newPart)
{
    QString result = text;
    qsizetype at = result.indexOf(oldPart);
    // When the placeholder is missing, nothing is removed and the new text is inserted at 0: "x"
    // into "abc" gives "xabc".
    if (at < 0)
        at = 0;
    else
        result.remove(at, oldPart.size());
    return result.insert(at, newPart);
}

} // namespace lend
