#include "core/store/overdueinterestrun.h"

#include "core/ledger/ratetype.h"
#include "core/store/parameterstore.h"

#include <QHash>
#include <cmath>
#include <vector>

namespace lend {

namespace {

struct LineCharge
{
    qint64 lineId;
    double charged;
    int position; // k of the line among the N overdue lines
};

struct LoanTotal
{
    double dueTotal; // YingHTotal as adjusted so far
};

// About a thousand caption updates whatever the number of lines: enough to show progress,
// few enough to cost nothing beside the work itself.
int progressStep(int total)
{
    return std::max(1, total / 1000);
}

// Reports every line position up to `position` that is due a report: the first, each step
// and the last, once each.
void reportProgress(const OverdueInterestRun::Callbacks &callbacks, int position, int total,
                    int step, int &reported)
{
    if (!callbacks.progress || total == 0)
        return;
    for (int k = reported + 1; k <= position; ++k) {
        if (k == 1 || k == total || k % step == 0)
            callbacks.progress(k, total);
    }
    reported = std::max(reported, position);
}

// 256 MiB: on a book of 2.4 million lines a smaller cache makes the run markedly slower, a
// larger one gains nothing.
constexpr int kRunCacheKiB = 262144;

// The run changes lines all over the table; a page cache large enough to hold them keeps
// SQLite from writing pages out (and syncing its journal) again and again before the commit.
class CacheWidening
{
public:
    explicit CacheWidening(Database &db) : m_db(db)
    {
        Statement current = m_db.prepare(QStringLiteral("PRAGMA cache_size"));
        m_previous = current.step() ? current.integer(0) : -2000;
        m_db.execScript(QStringLiteral("PRAGMA cache_size = -%1").arg(kRunCacheKiB));
    }
    ~CacheWidening()
    {
        try {
            m_db.execScript(QStringLiteral("PRAGMA cache_size = %1").arg(m_previous));
        } catch (const StoreError &) {
            // Only the cache size is lost; the run itself has finished or rolled back.
        }
    }

private:
    Database &m_db;
    qint64 m_previous = -2000;
};

// The overdue lines and what each is to be charged, read once: the lines are written
// afterwards, so the number to report is known before anything changes.
struct Charges
{
    std::vector<LineCharge> lines;
    QHash<qint64, LoanTotal> loans;
    int total = 0; // N, every overdue line, charged or not
};

Charges readCharges(Database &db, const DateTime &now, Date today)
{
    // Only lines whose agreed date lies before today are overdue: none is charged on its due
    // day, so the day count is never negative. The open lines by date hold every column read
    // here, so only the overdue part of that index is read, never the table's pages; the lines
    // are then taken in key order, which keeps the writes close together.
    Statement lines = db.prepare(QStringLiteral(
        "SELECT d.ID, d.MainID, julianday(?) - julianday(d.YDDate), d.PayTotal, d.YCGHLX, "
        "m.ID IS NOT NULL, m.LLType, m.LLRate, m.YingHTotal "
        "FROM TDKYDDetail d INDEXED BY TDKYDDetail_OpenByDate "
        "LEFT JOIN TDKMain m ON m.ID = d.MainID "
        "WHERE d.GHStu = 0 AND d.YDDate < ? ORDER BY d.ID"));
    lines.bind(1, now.toIsoDateTime()).bind(2, today.toIso());
    Charges charges;
    while (lines.step()) {
        ++charges.total;
        // A line whose date cannot be read, whose loan is missing or whose rate type is
        // unknown has no daily rate to charge: it keeps what it has.
        if (lines.isNull(2) || lines.integer(5) == 0)
            continue;
        const std::optional<long double> rate = OverdueInterestRun::dailyRate(
            rateTypeFromCode(static_cast<int>(lines.integer(6))), lines.real(7));
        if (!rate)
            continue;
        const double charged =
            OverdueInterestRun::overdueInterest(lines.real(3), lines.real(2), *rate);
        const double previous = lines.real(4);
        // The same value again needs no write, and leaves the loan's total as it is.
        if (charged == previous && !lines.isNull(4))
            continue;
        charges.lines.push_back({lines.integer(0), charged, charges.total});

        const qint64 loanId = lines.integer(1);
        auto loan = charges.loans.find(loanId);
        if (loan == charges.loans.end())
            loan = charges.loans.insert(loanId, LoanTotal{lines.real(8)});
        // The total always holds each line's latest overdue interest exactly once.
        loan->dueTotal =
            static_cast<double>(static_cast<long double>(loan->dueTotal) + charged - previous);
    }
    return charges;
}

} // namespace

OverdueInterestRun::Readiness OverdueInterestRun::readiness() const
{
    const std::optional<Parameters> parameters = ParameterStore(m_db).load();
    if (!parameters || parameters->overdueCalcOn == 0)
        return Readiness::SwitchedOff;
    if (parameters->lastOverdueRun && parameters->lastOverdueRun->date() == m_clock.today())
        return Readiness::AlreadyRunToday;
    return Readiness::Due;
}

std::optional<long double> OverdueInterestRun::dailyRate(RateType rateType, double ratePerPeriod)
{
    // Overdue interest uses the period lengths of interest counting, always by the day.
    if (!isKnownRateType(rateType))
        return std::nullopt;
    return static_cast<long double>(ratePerPeriod) / interestDivisor(rateType);
}

double OverdueInterestRun::overdueInterest(double amountDue, double daysOverdue,
                                           long double dailyRate)
{
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const long double days = std::nearbyint(daysOverdue);
    return static_cast<double>(static_cast<long double>(amountDue) * days * dailyRate / 100);
}

OverdueInterestRun::Outcome OverdueInterestRun::run(const Callbacks &callbacks)
{
    // Widened before the lines are read and narrowed after the transaction has ended, so the
    // pages read for the count are still cached when they are written.
    const CacheWidening widening(m_db);
    Outcome outcome;
    const Database::ChangeStamp readAt = m_db.changeStamp();
    outcome.readiness = readiness();
    if (outcome.readiness != Readiness::Due)
        return outcome;
    const DateTime now = m_clock.now();
    Charges charges = readCharges(m_db, now, m_clock.today());
    if (callbacks.counted)
        callbacks.counted(charges.total);

    Transaction tx(m_db);
    // While the count was shown the book may have changed, here or in another program (which
    // may even have made today's run): then the lines are read again under the lock.
    if (m_db.changeStamp() != readAt) {
        outcome.readiness = readiness();
        if (outcome.readiness != Readiness::Due)
            return outcome;
        charges = readCharges(m_db, now, m_clock.today());
    }
    const int total = charges.total;

    Statement writeLine =
        m_db.prepare(QStringLiteral("UPDATE TDKYDDetail SET YCGHLX = ? WHERE ID = ?"));
    const int step = progressStep(total);
    int reported = 0;
    for (const LineCharge &charge : charges.lines) {
        writeLine.bind(1, charge.charged).bind(2, charge.lineId).exec();
        writeLine.reset();
        reportProgress(callbacks, charge.position, total, step, reported);
    }
    reportProgress(callbacks, total, total, step, reported);

    Statement writeLoan =
        m_db.prepare(QStringLiteral("UPDATE TDKMain SET YingHTotal = ? WHERE ID = ?"));
    for (auto it = charges.loans.cbegin(); it != charges.loans.cend(); ++it) {
        writeLoan.bind(1, it->dueTotal).bind(2, it.key()).exec();
        writeLoan.reset();
    }
    ParameterStore(m_db).setLastOverdueRun(now);
    tx.commit();
    outcome.lines = total;
    return outcome;
}

QString OverdueInterestRun::countMessage(int lines)
{
    return QStringLiteral("有%1条贷款记录已经逾期未归还，请点确认软件自动按日利息生成逾期利息！")
        .arg(lines);
}

QString OverdueInterestRun::progressCaption(int done, int total)
{
    return QStringLiteral("贷款管理：逾期贷款利息更新 %1/%2").arg(done).arg(total);
}

QString OverdueInterestRun::finishedCaption()
{
    return QStringLiteral("禾川贷款管理");
}

} // namespace lend
