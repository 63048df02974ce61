// A realistic demo book: customers, fund providers with their class tree, loans spread over
// the years before "today" with every plan and rate type, repaid on time, late, in part, early
// or written off, and financing records with their confirmed payments. The same seed and the
// same today give the same book. Written in one transaction with prepared statements reused
// for every row, so a book of 200,000 loans takes minutes, not hours.
#pragma once

#include "core/common/date.h"
#include "core/store/database.h"

#include <QString>

#include <functional>
#include <optional>

namespace lend {

struct DemoSize
{
    int customers = 0;
    int loans = 0;
    int providers = 0;
    int financing = 0;
};

class DemoBook
{
public:
    // Reports the rows written so far of one kind ("客户", "资金方", "贷款", "融资").
    using Progress = std::function<void(const QString &kind, qint64 done, qint64 total)>;

    // Why the database cannot take a demo book: it already holds customers, providers, loans
    // or financing records. Nothing when it is empty.
    static std::optional<QString> refusal(Database &db);
    // Why the sizes make no book: loans need customers, financing records need providers.
    static std::optional<QString> sizeRefusal(const DemoSize &size);

    // Writes the book, all or nothing. Throws StoreError (with the refusal's text when the
    // database is not empty or the sizes do not fit).
    static void generate(Database &db, const DemoSize &size, quint64 seed, Date today,
                         const Progress &progress = {});

    // The loans start within this many days before today.
    static constexpr int kSpanDays = 5 * 365;
};

} // namespace lend
