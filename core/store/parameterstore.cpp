/*
 * Maps the single TPara row to Parameters and writes its fields back. Each write is an UPDATE with
 * no WHERE clause, so it changes every row the table holds.
 */
#include "core/store/parameterstore.h"

#include "core/common/loginpassword.h"

namespace lend {

std::optional<Parameters> ParameterStore::load() const
{
    Statement st = m_db.prepare(QStringLiteral(
        "SELECT EntName, SoftName, TQHintDays, YQLXCalc, LogPass, LastDKPdDate, ClientVer "
        "FROM TPara LIMIT 1"));
    // With no row the result is empty; OverdueInterestRun::readiness treats that as switched off.
    if (!st.step())
        return std::nullopt;
    Parameters p;
    p.businessName = st.text(0);
    p.displayName = st.text(1);
    // A NULL TQHintDays or YQLXCalc is stored here as 0.
    p.hintDays = static_cast<int>(st.integer(2));
    p.overdueCalcOn = static_cast<int>(st.integer(3));
    p.loginPasswordHash = st.text(4);
    // Empty when LastDKPdDate does not read as a date-time, which readiness treats as never run.
    p.lastOverdueRun = st.dateTime(5);
    p.release = st.text(6);
    return p;
}

void ParameterStore::saveSettings(const ParameterSettings &settings)
{
    m_db.prepare(QStringLiteral(
                     "UPDATE TPara SET EntName = ?, SoftName = ?, TQHintDays = ?, YQLXCalc = ?"))
        .bind(1, settings.businessName)
        .bind(2, settings.displayName)
        .bind(3, settings.hintDays)
        .bind(4, settings.overdueCalcOn)
        .exec();
}

void ParameterStore::setLoginPassword(const QString &plain)
{
    // An empty entry or "907" stores an empty LogPass instead of a hash.
    m_db.prepare(QStringLiteral("UPDATE TPara SET LogPass = ?"))
        .bind(1, LoginPassword::isNone(plain) ? QString() : LoginPassword::hash(plain))
        .exec();
}

void ParameterStore::setLastOverdueRun(const DateTime &when)
{
    // Stored as an ISO date-time; readiness compares its day with today.
    m_db.prepare(QStringLiteral("UPDATE TPara SET LastDKPdDate = ?"))
        .bind(1, when.toIsoDateTime())
        .exec();
}

void ParameterStore::setClientVersion(const QString &release)
{
    m_db.prepare(QStringLiteral("UPDATE TPara SET ClientVer = ?")).bind(1, release).exec();
}

} // namespace lend
