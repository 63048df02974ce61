/*
 * Turns due lines into text-message targets. Each customer's mobile is looked up by name only
 * once, and only the first line for each distinct trimmed number becomes a target.
 */
#include "core/store/messagetargets.h"

#include "core/common/money.h"
#include "core/common/numbertext.h"

#include <QHash>
#include <QSet>

namespace lend {

QStringList MessageTargets::build(Database &db, const std::vector<DueLine> &lines)
{
    Statement lookup = db.prepare(QStringLiteral("SELECT Mobile FROM TBuy WHERE Name = ? LIMIT 1"));
    QHash<QString, QString> mobileOf;
    QSet<QString> taken;
    QStringList targets;
    for (const DueLine &line : lines) {
        auto known = mobileOf.constFind(line.clientName);
        // Names with no customer are cached as empty too, so a repeated name runs one query. The
        // reset lets the statement run again for the next name.
        if (known == mobileOf.cend()) {
            lookup.bind(1, line.clientName);
            known = mobileOf.insert(line.clientName, lookup.step() ? lookup.text(0) : QString());
            lookup.reset();
        }
        // The gateway takes the bare eleven digits; blanks around them do not make another
        // number.
        const QString mobile = known->trimmed();
        // When two lines share a number, whether of the same customer or of two customers, only
        // the earlier one in list order makes a target.
        if (!isMobileNumber(mobile) || taken.contains(mobile))
            continue;
        taken.insert(mobile);
        targets.append(targetLine(mobile, line));
    }
    return targets;
}

QString MessageTargets::targetLine(const QString &mobile, const DueLine &line)
{
    // Without an agreed date the field is left empty but its tabs stay, so the target still has
    // four fields.
    const QString date =
        line.agreedDate ? line.agreedDate->toString(QStringLiteral("yyyy年MM月dd日")) : QString();
    // The amount is what is still owed: 1000 due with 250 repaid gives 750.
    return mobile + u'\t' + line.clientName + u'\t' + date + u'\t' +
           formatAmount(line.amountDue - line.amountRepaid) + QStringLiteral("元");
}

QString MessageTargets::explanation()
{
    return QStringLiteral("如果同一顾客在选定期间内有多条约定，则只发送第一条约定的催款信息！") +
           u'\r' +
           QStringLiteral("如果顾客登记的手机号码未登记或不合法，则该顾客的信息也不会发送！");
}

} // namespace lend
