/*
 * load reads one instalment line, with its customer's name and a mobile number for that name, into
 * a CollectionNotice. save prepends a dated notice to the line's history through
 * CollectionNotice::historyWithNotice and stamps the time, with the read and the write in one
 * transaction.
 */
#include "core/store/collectionnoticestore.h"

namespace lend {

std::optional<CollectionNotice> CollectionNoticeStore::load(qint64 lineId) const
{
    // The customer is found through the loan whose BillID matches the line. The mobile comes from
    // the first TBuy row with that name, not from the customer's ID.
    Statement st = m_db.prepare(QStringLiteral(
        "SELECT d.ID, c.Name, (SELECT Mobile FROM TBuy WHERE Name = c.Name LIMIT 1), "
        "d.YDDate, d.PayBJ, d.GHBJ, d.PayLX, d.GHLX, d.YCGHLX, d.RecentTZDesp, d.RecentTZDate "
        "FROM TDKYDDetail d "
        "LEFT JOIN TBuy c ON c.ID = (SELECT ClientID FROM TDKMain WHERE BillID = d.BillID) "
        "WHERE d.ID = ?"));
    st.bind(1, lineId);
    if (!st.step())
        return std::nullopt;
    CollectionNotice notice;
    notice.lineId = st.integer(0);
    notice.clientName = st.text(1);
    notice.mobile = st.text(2);
    notice.agreedDate = st.dateTime(3);
    notice.principalDue = st.real(4);
    notice.principalRepaid = st.real(5);
    notice.interestDue = st.real(6);
    notice.interestRepaid = st.real(7);
    notice.overdueInterest = st.real(8);
    notice.history = st.text(9);
    notice.latestNotice = st.dateTime(10);
    return notice;
}

QString CollectionNoticeStore::save(qint64 lineId, const QString &remark, const Clock &clock)
{
    // The history is read inside the transaction, so the new line is prepended to the text as it
    // stands when the update is made.
    Transaction tx(m_db);
    Statement read =
        m_db.prepare(QStringLiteral("SELECT RecentTZDesp FROM TDKYDDetail WHERE ID = ?"));
    read.bind(1, lineId);
    // The throw comes before commit, so tx is left uncommitted.
    if (!read.step())
        throw StoreError(QStringLiteral("约定记录不存在：%1").arg(lineId));
    // One now value gives both RecentTZDate and the date of the new history line, so the two
    // agree.
    const DateTime now = clock.now();
    const QString history = CollectionNotice::historyWithNotice(read.text(0), now.date(), remark);
    m_db.prepare(QStringLiteral(
                     "UPDATE TDKYDDetail SET RecentTZDate = ?, RecentTZDesp = ? WHERE ID = ?"))
        .bind(1, now.toIsoDateTime())
        .bind(2, history)
        .bind(3, lineId)
        .exec();
    tx.commit();
    return history;
}

} // namespace lend
