// The two small query services every window uses on the one shared connection. Both swallow
// errors by design: a failing lookup reads as an empty answer and the caller carries on (a
// count query that fails reads as "0" to its caller).
#pragma once

#include "core/store/database.h"

#include <QStringList>
#include <QVariantList>

namespace lend {

class DataModule
{
public:
    explicit DataModule(Database &db) : m_db(db) {}

    // First field of the first row as text; empty on no row, NULL or any error.
    QString valueBySql(const QString &sql, const QVariantList &params = {}) const;
    // Appends the first field of every row that is not empty; on an error keeps what was added
    // so far (or the old contents when the statement failed before clearing).
    void listBySql(const QString &sql, const QVariantList &params, QStringList &items,
                   bool clearFirst) const;

private:
    Database &m_db;
};

} // namespace lend
