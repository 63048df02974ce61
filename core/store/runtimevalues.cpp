/*
 * Fills the shared runtime values from the parameter store and checks a login entry against the
 * stored password hash.
 */
#include "core/store/runtimevalues.h"

#include "core/common/loginpassword.h"

namespace lend {

bool RunTimeValues::loginAccepts(const QString &entered) const
{
    // With no stored password, any entry is accepted.
    return !loginRequired() || LoginPassword::matches(loginPassword, entered);
}

bool loadRuntimeValues(ParameterStore &store, RunTimeValues &values)
{
    std::optional<Parameters> p;
    try {
        p = store.load();
    } catch (const StoreError &) {
        return false; // the previous values stay
    }
    if (!p)
        return false;
    values.displayName = p->displayName;
    // A sentinel or empty hash becomes an empty string, which makes loginRequired false.
    values.loginPassword =
        LoginPassword::isNone(p->loginPasswordHash) ? QString() : p->loginPasswordHash;
    values.hintDays = p->hintDays;
    values.overdueCalcOn = p->overdueCalcOn;
    return true;
}

} // namespace lend
