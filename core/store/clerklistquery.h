// The suggestions of the clerk boxes above the loan and financing lists: every clerk in charge
// already entered, once each, in order, without the empty value.
#pragma once

#include "core/store/database.h"

#include <QStringList>

namespace lend {

class ClerkListQuery
{
public:
    explicit ClerkListQuery(Database &db) : m_db(db) {}

    QStringList loanClerks() const;      // from TDKMain.YWJB
    QStringList financingClerks() const; // from TRZMain.YWJB

private:
    QStringList clerksOf(const QString &sql) const;
    Database &m_db;
};

} // namespace lend
