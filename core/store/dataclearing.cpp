/*
 * Empties the loan and financing tables and, when withBasic is set, the customer, contact and
 * provider tables, by stepping through one fixed list of DELETE statements inside a single
 * transaction.
 */
#include "core/store/dataclearing.h"

namespace lend {

namespace {

struct ClearingStep
{
    bool basicInformation; // runs only when the basic information is cleared
    const char *statement;
};

// Each line or attachment table comes before the main table it belongs to, e.g. TDKYDDetail before
// TDKMain.
constexpr ClearingStep kSteps[] = {
    {true, "DELETE FROM TBuyLinker"},   {true, "DELETE FROM TBuy"},
    {true, "DELETE FROM TProvider"},    {false, "DELETE FROM TDKFJ"},
    {false, "DELETE FROM TDKYDDetail"}, {false, "DELETE FROM TDKMain"},
    {false, "DELETE FROM TRZDetail"},   {false, "DELETE FROM TRZMain"},
};

} // namespace

void DataClearing::clearAll(Database &db, bool withBasic)
{
    Transaction tx(db);
    for (const ClearingStep &step : kSteps) {
        if (step.basicInformation && !withBasic)
            continue;
        db.prepare(QString::fromLatin1(step.statement)).exec();
    }
    tx.commit();
}

} // namespace lend
