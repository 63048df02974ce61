/*
 * Decides whether a loan or a financing record may be deleted, and deletes it. Both operations get
 * their header and line tables from tablesOf, so one SQL text serves both kinds. remove calls
 * hasSettledLines inside its own transaction before its two deletes. The text functions give the
 * messages shown around a deletion.
 */
#include "core/store/recorddeletion.h"

namespace lend {

namespace {

struct Tables
{
    QString header;
    QString lines;
};

// Table names are fixed texts of this file, never user text.
Tables tablesOf(RecordDeletion::Kind kind)
{
    // Any kind other than Loan falls to the financing tables.
    if (kind == RecordDeletion::Kind::Loan)
        return {QStringLiteral("TDKMain"), QStringLiteral("TDKYDDetail")};
    return {QStringLiteral("TRZMain"), QStringLiteral("TRZDetail")};
}

} // namespace

bool RecordDeletion::hasSettledLines(Database &db, Kind kind, qint64 recordId)
{
    const Tables t = tablesOf(kind);
    // A header with a NULL BillID makes the subquery comparison NULL, so that record's lines are
    // counted by MainID alone.
    Statement st =
        db.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE GHStu = 1 AND "
                                  "(MainID = ? OR BillID = (SELECT BillID FROM %2 WHERE ID = ?))")
                       .arg(t.lines, t.header));
    st.bind(1, recordId).bind(2, recordId);
    return st.step() && st.integer(0) > 0;
}

RecordDeletion::Result RecordDeletion::remove(Database &db, Kind kind, qint64 recordId)
{
    const Tables t = tablesOf(kind);
    Transaction tx(db);
    // The check runs after the transaction opens, so the check and the deletes see the same rows.
    // A refusal returns before commit, with nothing written.
    if (hasSettledLines(db, kind, recordId))
        return Result::Refused;
    db.prepare(QStringLiteral("DELETE FROM %1 WHERE MainID = ?").arg(t.lines))
        .bind(1, recordId)
        .exec();
    db.prepare(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(t.header))
        .bind(1, recordId)
        .exec();
    tx.commit();
    return Result::Deleted;
}

QString RecordDeletion::refusalText(Kind kind)
{
    return kind == Kind::Loan ? QStringLiteral("选定贷款单存在已归还记录，不能删除！")
                              : QStringLiteral("选定拆借单存在已支付记录，不能删除！");
}

QString RecordDeletion::questionText(Kind kind)
{
    return kind == Kind::Loan ? QStringLiteral("您确认删除选定的贷款记录吗？")
                              : QStringLiteral("您确认删除选定的拆借记录吗？");
}

QString RecordDeletion::failureText()
{
    return QStringLiteral("删除数据发生错误！");
}

} // namespace lend
