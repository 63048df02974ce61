#include "core/store/overdueinterestrun.h"

#include "core/store/parameterstore.h"

#include <QHash>
#include <cmath>

namespace lend {

namespace {

// Loan columns the run needs, read once per loan and written back once at the end.
struct LoanTotal
{
    double dueTotal = 0; // YingHTotal as adjusted so far
    bool changed = false;
};

// About a thousand caption updates whatever the number of lines: enough to show progress,
// few enough to cost nothing beside the work itself.
int progressStep(int total) { return std::max(1, total / 1000); }

} // namespace

OverdueInterestRun::Readiness OverdueInterestRun::readiness() const
{
    const std::optional<Parameters> parameters = ParameterStore(m_db).load();
    if (!parameters || parameters->overdueCalcOn == 0)
        return Readiness::SwitchedOff;
    if (parameters->lastDKPdDate && parameters->lastDKPdDate->date() == m_clock.today())
        return Readiness::AlreadyRunToday;
    return Readiness::Due;
}

std::optional<long double> OverdueInterestRun::dailyRate(int rateType, double ratePerPeriod)
{
    static constexpr int kPeriodDays[] = {1, 30, 90, 360, 10, 15};
    if (rateType < 0 || rateType > 5)
        return std::nullopt;
    return static_cast<long double>(ratePerPeriod) / kPeriodDays[rateType];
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
    Transaction tx(m_db);
    Outcome outcome;
    outcome.readiness = readiness();
    if (outcome.readiness != Readiness::Due)
        return outcome;

    const DateTime now = m_clock.now();
    const QString today = m_clock.today().toIso();

    // Only lines whose agreed date lies before today are overdue: none is charged on its due
    // day, so the day count is never negative.
    Statement count = m_db.prepare(QStringLiteral(
        "SELECT count(*) FROM TDKYDDetail WHERE GHStu = 0 AND YDDate < ?"));
    count.bind(1, today);
    const int total = count.step() ? static_cast<int>(count.integer(0)) : 0;
    if (callbacks.counted)
        callbacks.counted(total);

    Statement lines = m_db.prepare(QStringLiteral(
        "SELECT d.ID, d.MainID, julianday(?) - julianday(d.YDDate), d.PayTotal, d.YCGHLX, "
        "m.ID IS NOT NULL, m.LLType, m.LLRate, m.YingHTotal "
        "FROM TDKYDDetail d LEFT JOIN TDKMain m ON m.ID = d.MainID "
        "WHERE d.GHStu = 0 AND d.YDDate < ? ORDER BY d.ID"));
    lines.bind(1, now.toIsoDateTime()).bind(2, today);
    Statement writeLine =
        m_db.prepare(QStringLiteral("UPDATE TDKYDDetail SET YCGHLX = ? WHERE ID = ?"));

    QHash<qint64, LoanTotal> loans;
    const int step = progressStep(total);
    int done = 0;
    while (lines.step()) {
        ++done;
        if (callbacks.progress && (done == 1 || done == total || done % step == 0))
            callbacks.progress(done, total);

        // A line whose date cannot be read, whose loan is missing or whose rate type is
        // unknown has no daily rate to charge: it keeps what it has.
        if (lines.isNull(2) || lines.integer(5) == 0)
            continue;
        const std::optional<long double> rate =
            dailyRate(static_cast<int>(lines.integer(6)), lines.real(7));
        if (!rate)
            continue;

        const double charged = overdueInterest(lines.real(3), lines.real(2), *rate);
        const double previous = lines.real(4);
        if (charged == previous && !lines.isNull(4))
            continue;
        writeLine.bind(1, charged).bind(2, lines.integer(0)).exec();
        writeLine.reset();

        const qint64 loanId = lines.integer(1);
        auto loan = loans.find(loanId);
        if (loan == loans.end())
            loan = loans.insert(loanId, LoanTotal{lines.real(8), false});
        // The total always holds each line's latest overdue interest exactly once.
        loan->dueTotal = static_cast<double>(static_cast<long double>(loan->dueTotal) + charged -
                                             previous);
        loan->changed = true;
    }

    Statement writeLoan =
        m_db.prepare(QStringLiteral("UPDATE TDKMain SET YingHTotal = ? WHERE ID = ?"));
    for (auto it = loans.cbegin(); it != loans.cend(); ++it) {
        if (!it->changed)
            continue;
        writeLoan.bind(1, it->dueTotal).bind(2, it.key()).exec();
        writeLoan.reset();
    }
    ParameterStore(m_db).setLastOverdueRun(now);
    tx.commit();
    outcome.lines = done;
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

QString OverdueInterestRun::finishedCaption() { return QStringLiteral("禾川贷款管理"); }

} // namespace lend
