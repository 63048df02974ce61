/*
 * Derives the owed amounts of an instalment from its due and repaid figures and formats them for
 * the notice window. It also rebuilds the notice history as CR LF joined lines, newest first,
 * capped at kHistoryCapacity characters.
 */
#include "core/store/collectionnotice.h"

#include "core/common/money.h"

#include <QRegularExpression>
#include <cmath>

namespace lend {

double CollectionNotice::overdueInterestOwed() const
{
    // nearbyint rounds to the nearest whole number. So interestDue 0.4 counts as none and the
    // overdue interest is owed, while 0.6 rounds to 1 and the overdue interest counts as 0.
    return std::nearbyint(interestDue) == 0 ? overdueInterest : 0.0;
}

double CollectionNotice::amountOwed() const
{
    return principalOwed() + interestOwed() + overdueInterestOwed();
}

QString CollectionNotice::agreedDateText() const
{
    return agreedDate ? agreedDate->date().toIso() : QString();
}

QString CollectionNotice::amountText() const
{
    return formatAmount(amountOwed());
}

QString CollectionNotice::breakdownText() const
{
    return QStringLiteral("其中应还本金：") + formatAmount(principalOwed()) +
           QStringLiteral("应还利息：") + formatAmount(interestOwed()) +
           QStringLiteral("应还延期利息：") + formatAmount(overdueInterestOwed());
}

QString CollectionNotice::emptyRemarkMessage()
{
    return QStringLiteral("请输入催款说明！");
}

QStringList CollectionNotice::historyLines(const QString &history)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // SkipEmptyParts drops blank lines, so mixed or doubled line breaks leave no empty entries.
    return history.split(lineBreak, Qt::SkipEmptyParts);
}

QString CollectionNotice::historyWithNotice(const QString &history, Date day, const QString &remark)
{
    // The remark box holds one line; a line break typed into it must not split the entry.
    QString line = day.toString(QStringLiteral("yy-MM-dd")) + u' ' +
                   QString(remark).replace(u'\r', u' ').replace(u'\n', u' ');
    if (line.size() > kHistoryCapacity) {
        line.truncate(kHistoryCapacity);
        // Cutting at the capacity can leave the first half of a surrogate pair at the end.
        // Chopping it keeps the text valid UTF-16, one character under the cap.
        if (line.back().isHighSurrogate())
            line.chop(1);
    }
    QString result = line;
    for (const QString &older : historyLines(history)) {
        // The 2 counts the CR LF. The loop stops at the first older line that does not fit, so
        // every line after it is dropped even if it is shorter. Example: a 240-character result
        // plus a 10-character line gives 252 > 250.
        if (result.size() + 2 + older.size() > kHistoryCapacity)
            break;
        result += QStringLiteral("\r\n") + older;
    }
    return result;
}

} // namespace lend
