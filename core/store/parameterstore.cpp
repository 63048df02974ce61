#include "core/store/parameterstore.h"

#include "core/common/loginpassword.h"

namespace lend {

std::optional<Parameters> ParameterStore::load() const
{
    Statement st = m_db.prepare(QStringLiteral(
        "SELECT EntName, SoftName, TQHintDays, YQLXCalc, LogPass, LastDKPdDate, ClientVer "
        "FROM TPara LIMIT 1"));
    if (!st.step())
        return std::nullopt;
    Parameters p;
    p.entName = st.text(0);
    p.softName = st.text(1);
    p.hintDays = static_cast<int>(st.integer(2));
    p.overdueCalcOn = static_cast<int>(st.integer(3));
    p.logPass = st.text(4);
    p.lastDKPdDate = st.dateTime(5);
    p.clientVer = st.text(6);
    return p;
}

void ParameterStore::setLoginPassword(const QString &plain)
{
    m_db.prepare(QStringLiteral("UPDATE TPara SET LogPass = ?"))
        .bind(1, plain.isEmpty() ? QString() : LoginPassword::hash(plain))
        .exec();
}

void ParameterStore::setLastOverdueRun(const DateTime &when)
{
    m_db.prepare(QStringLiteral("UPDATE TPara SET LastDKPdDate = ?")).bind(1, when.toIsoDateTime()).exec();
}

void ParameterStore::setClientVersion(const QString &release)
{
    m_db.prepare(QStringLiteral("UPDATE TPara SET ClientVer = ?")).bind(1, release).exec();
}

} // namespace lend
