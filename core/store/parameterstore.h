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

// The fields the parameters window edits, as they are stored.
struct ParameterSettings
{
    QString businessName;  // EntName
    QString displayName;   // SoftName
    int hintDays = 0;      // TQHintDays
    int overdueCalcOn = 0; // YQLXCalc: 0 off, 1 on
};

class ParameterStore
{
public:
    explicit ParameterStore(Database &db) : m_db(db) {}

    std::optional<Parameters> load() const; // nullopt when TPara has no row
    // One update of EntName, SoftName, TQHintDays and YQLXCalc, every value bound.
    void saveSettings(const ParameterSettings &settings);
    // Stored as a hash; empty or "907" clears it (both mean "no password").
    void setLoginPassword(const QString &plain);
    void setLastOverdueRun(const DateTime &when);
    void setClientVersion(const QString &release);

private:
    Database &m_db;
};

} // namespace lend
