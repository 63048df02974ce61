// The single TPara row: read whole, written field by field without a condition (there is
// exactly one row; with none, writes change nothing).
#pragma once

#include "core/common/date.h"
#include "core/store/database.h"

#include <optional>

namespace lend {

struct Parameters
{
    QString businessName;
    QString displayName;
    int hintDays = 0;          // TQHintDays; NULL reads as 0
    int overdueCalcOn = 0;     // YQLXCalc
    QString loginPasswordHash; // hash, or empty / "907" for none
    std::optional<DateTime> lastOverdueRun;
    QString release;
};

class ParameterStore
{
public:
    explicit ParameterStore(Database &db) : m_db(db) {}

    std::optional<Parameters> load() const;      // nullopt when TPara has no row
    void setLoginPassword(const QString &plain); // stored as a hash; empty clears it
    void setLastOverdueRun(const DateTime &when);
    void setClientVersion(const QString &release);

private:
    Database &m_db;
};

} // namespace lend
