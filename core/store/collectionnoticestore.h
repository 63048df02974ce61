// Reading a loan instalment for the collection notice window and saving a notice on it: the
// date and time of the latest notice and the history with the new line first.
#pragma once

#include "core/common/clock.h"
#include "core/store/collectionnotice.h"
#include "core/store/database.h"

#include <optional>

namespace lend {

class CollectionNoticeStore
{
public:
    explicit CollectionNoticeStore(Database &db) : m_db(db) {}

    // The line with its customer (through the loan's bill number) and that customer's mobile;
    // nullopt when there is no such line.
    std::optional<CollectionNotice> load(qint64 lineId) const;
    // Sets RecentTZDate to now and puts the notice first in RecentTZDesp, in one transaction;
    // returns the new history. Throws StoreError (nothing written) on failure or when the
    // line does not exist.
    QString save(qint64 lineId, const QString &remark, const Clock &clock);

private:
    Database &m_db;
};

} // namespace lend
