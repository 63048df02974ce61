// The data clearing of the system rebuild: empties the business tables (loans, financing
// records, their lines and attachment rows) and, when asked, the customers, their contacts
// and the fund providers. Parameters, the provider classes and the region database stay.
#pragma once

#include "core/store/database.h"

namespace lend {

class DataClearing
{
public:
    // Runs every delete in one transaction: all tables are emptied or none is. Throws
    // StoreError (nothing changed) on failure.
    static void clearAll(Database &db, bool withBasic);
};

} // namespace lend
