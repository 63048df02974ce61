// Small text and list look-ups: finding an entry of a list (combo boxes, code tables),
// counting a part in a text and filling the first placeholder of a template.
#pragma once

#include <QString>
#include <QStringList>

namespace lend {

// Index of the first entry equal to `text` (case-sensitive), or with `prefix` the first entry
// that begins with it; -1 when none matches.
int indexOfText(const QStringList &list, const QString &text, bool prefix);

// Non-overlapping occurrences of `part` in `text`, searching on after each match; an empty
// part is never found.
int countOccurrences(const QString &part, const QString &text);

// Replaces the first occurrence of `oldPart` by `newPart`. When `oldPart` does not occur the
// replacement is put in front of the text, so a template without its placeholder still
// carries the value.
QString replaceFirst(const QString &text, const QString &oldPart, const QString &newPart);

} // namespace lend
