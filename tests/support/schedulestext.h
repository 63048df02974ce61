// A schedule written one line per instalment, amounts to two decimals, for readable compares.
#pragma once

#include "core/common/money.h"
#include "core/ledger/schedule.h"

#include <QStringList>

namespace lend::test {

// Gives "instalment date principalBefore principalDue interestDue amountDue"; the due date loses
// its time part and each amount goes through formatAmount.
inline QString lineText(const AgreementLine &line)
{
    // The instalment needs its own arg call because the multi-argument arg overload takes only
    // strings.
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(line.instalment)
        .arg(line.dueDate.date().toIso(), formatAmount(line.principalBefore),
             formatAmount(line.principalDue), formatAmount(line.interestDue),
             formatAmount(line.amountDue));
}

inline QStringList scheduleText(const Schedule &schedule)
{
    QStringList text;
    for (const AgreementLine &line : schedule.lines())
        text << lineText(line);
    return text;
}

// amountDue is principal plus interest, e.g. 100 + 5 = 105; only a Repaid line gets amountRepaid
// set to that full 105, others keep its default.
inline AgreementLine storedLine(qint64 id, int instalment, Date date, double principalBefore,
                                double principalDue, double interestDue, RepaymentState state)
{
    AgreementLine line;
    line.id = id;
    line.instalment = instalment;
    line.dueDate = DateTime(date);
    line.principalBefore = principalBefore;
    line.principalDue = principalDue;
    line.interestDue = interestDue;
    line.amountDue = principalDue + interestDue;
    line.state = state;
    if (state == RepaymentState::Repaid)
        line.amountRepaid = line.amountDue;
    return line;
}

} // namespace lend::test
