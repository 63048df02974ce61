// A schedule written one line per instalment, amounts to two decimals, for readable compares.
#pragma once

#include "core/common/money.h"
#include "core/ledger/schedule.h"

#include <QStringList>

namespace lend::test {

inline QString lineText(const AgreementLine &line)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(line.sortIdx)
        .arg(line.ydDate.date().toIso(), formatAmount(line.bjLift), formatAmount(line.payBJ),
             formatAmount(line.payLX), formatAmount(line.payTotal));
}

inline QStringList scheduleText(const Schedule &schedule)
{
    QStringList text;
    for (const AgreementLine &line : schedule.lines())
        text << lineText(line);
    return text;
}

inline AgreementLine storedLine(qint64 id, int sortIdx, Date date, double bjLift, double payBJ,
                                double payLX, int state)
{
    AgreementLine line;
    line.id = id;
    line.sortIdx = sortIdx;
    line.ydDate = DateTime(date);
    line.bjLift = bjLift;
    line.payBJ = payBJ;
    line.payLX = payLX;
    line.payTotal = payBJ + payLX;
    line.ghStu = state;
    if (state == Repaid)
        line.ghTotal = line.payTotal;
    return line;
}

} // namespace lend::test
