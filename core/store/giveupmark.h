// The give-up flag of a loan (TDKMain.SZStu: 0 normal, 1 given up). A given-up loan's open
// instalments leave the collection calendar and the due list; marking it normal again brings
// them back. The window asks the question given here and writes the toggled state.
#pragma once

#include "core/store/database.h"

#include <QString>

namespace lend {

class GiveUpMark
{
public:
    // The state the toggle writes: 0 for a given-up loan (any state but 0), otherwise 1.
    static int toggled(int currentState) { return currentState != 0 ? 0 : 1; }
    // The Yes/No question for the loan of `clientName` in `currentState`.
    static QString question(const QString &clientName, int currentState);
    static QString emptyListMessage();
    // Writes SZStu of the loan; throws StoreError on failure.
    static void setState(Database &db, qint64 loanId, int state);
};

} // namespace lend
