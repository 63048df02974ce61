// The ledger's tables, versioned with PRAGMA user_version. Version 1 is the data model the
// program was first delivered with; each later version is a script that moves a database one
// step forward, and the updater runs the same scripts. Version 2 adds the one-year LPR history
// (TLPR) with the published rates; version 3 adds covering indexes for the reports, the due
// list and the whole loan list.
#pragma once

#include "core/store/database.h"

#include <QStringList>

#include <optional>

namespace lend {

class Schema
{
public:
    static constexpr int kCurrentVersion = 3;

    // Creates every table, index and the one TPara row in an empty database.
    static void create(Database &db, const QString &clientVersion);
    // Runs the scripts from the database's version up to kCurrentVersion in one transaction.
    // A database newer than this program is refused with StoreError.
    static void upgrade(Database &db);
    static int version(Database &db);
    static QStringList tableNames();
    // The tables ("TDKMain") and columns ("TPara.LogPass") of the current structure that `db`
    // lacks; empty for a complete book. Extra tables and columns are allowed.
    static QStringList missingParts(Database &db);
    // The declared width of a bounded text column ("TDKMain.BillID" → 50 for VARCHAR(50));
    // nothing for other columns and unknown names.
    static std::optional<int> textWidth(const QString &tableColumn);
    // The refusal of a book with missing parts, naming the first of them.
    static QString missingPartsMessage(const QStringList &missing);
};

} // namespace lend
