// The conditions of a list or report query: fixed SQL fragments written in the code, each with
// its values bound as parameters. Text typed by the user only ever travels as a bound value.
#pragma once

#include "core/store/database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace lend {

class SqlConditions
{
public:
    // `fragment` holds one "?" per value, in order.
    void add(const QString &fragment, const QVariantList &values = {});
    bool isEmpty() const { return m_fragments.isEmpty(); }
    // " AND a AND b ..." (empty without conditions), to follow a WHERE that is already there.
    QString andClause() const;
    // " WHERE a AND b ..." (empty without conditions).
    QString whereClause() const;
    // Binds the values from parameter `first` on; returns the next free parameter index.
    int bind(Statement &statement, int first = 1) const;

private:
    QStringList m_fragments;
    QVariantList m_values;
};

// The LIKE pattern that finds `text` anywhere in a value, with "%", "_" and "\" matched as
// themselves. Use it with ESCAPE '\' (kLikeEscape). SQLite's LIKE ignores the case of ASCII
// letters, so a pinyin code matches whether typed in upper or lower case.
QString containsPattern(const QString &text);
inline constexpr char kLikeEscape[] = " ESCAPE '\\'";

} // namespace lend
