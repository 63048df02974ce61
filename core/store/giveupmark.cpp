/*
 * Supplies the texts shown around toggling a loan's give-up flag and writes the new SZStu value
 * with a single UPDATE by loan ID.
 */
#include "core/store/giveupmark.h"

namespace lend {

QString GiveUpMark::question(const QString &clientName, int currentState)
{
    // Any nonzero state counts as given up, the same test toggled() uses; a carriage return joins
    // the two sentences of the question.
    if (currentState != 0)
        return QStringLiteral("你确认将顾客[") + clientName +
               QStringLiteral("]的贷款记录取消已放弃状态吗？") + u'\r' +
               QStringLiteral("一旦标记为正常，未确认为收回的回款约定将重新纳入提醒！");
    return QStringLiteral("你确认将顾客[") + clientName +
           QStringLiteral("]的贷款记录标记为已放弃吗？") + u'\r' +
           QStringLiteral("一旦标记为已放弃，未确认为收回的回款约定将不再纳入提醒！");
}

QString GiveUpMark::emptyListMessage()
{
    return QStringLiteral("没有可标注为死帐的贷款记录");
}

void GiveUpMark::setState(Database &db, qint64 loanId, int state)
{
    db.prepare(QStringLiteral("UPDATE TDKMain SET SZStu = ? WHERE ID = ?"))
        .bind(1, state)
        .bind(2, loanId)
        .exec();
}

} // namespace lend
