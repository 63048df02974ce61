// The data clearing of the system rebuild: empties the business tables (loans, financing
// records, their lines and attachment rows) and, when asked, the customers, their contacts
// and the fund providers. Parameters, the provider classes and the region database stay.
#pragma once

#include "core/store/database.h"

namespace lend {

// What the rebuild window clears. The basic information is never cleared without the business
// data: choosing it chooses the business data too, and leaving the business data leaves it.
struct ClearingChoice
{
    bool business = false;
    bool basic = false;

    void setBusiness(bool on)
    {
        business = on;
        if (!on)
            basic = false;
    }
    void setBasic(bool on)
    {
        basic = on;
        if (on)
            business = true;
    }
    bool any() const { return business; }
};

class DataClearing
{
public:
    // Runs every delete in one transaction: all tables are emptied or none is. Throws
    // StoreError (nothing changed) on failure.
    static void clearAll(Database &db, bool withBasic);
};

} // namespace lend
