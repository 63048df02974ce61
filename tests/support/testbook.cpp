/*
 * Each add method builds one parameterised INSERT for its record type and runs it through the
 * shared insert helper, which binds the values in order from index 1 and returns the new row's ID.
 * Empty date strings and empty optionals are stored as NULL rather than as empty text or zero. A
 * loan or financing add records its bill number under the new ID, and the matching line add copies
 * it into the line's BillID, so records must be added before their lines. A line for an ID this
 * book never added gets an empty bill number, the QHash::value default.
 */
#include "testbook.h"

#include "core/common/pinyin.h"
#include "core/store/datafolder.h"

#include <QVariant>

namespace lend::test {

namespace {

// An empty optional becomes a null QVariant, so the bound column stores NULL rather than 0.
QVariant optionalValue(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant optionalValue(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// An empty date string is bound as NULL, not as empty text.
QVariant dateValue(const QString &iso)
{
    return iso.isEmpty() ? QVariant() : QVariant(iso);
}

// Values are bound positionally from 1 in list order, so the list must match the placeholders one
// for one.
qint64 insert(Database &db, const char *sql, const QVariantList &values)
{
    Statement st = db.prepare(QString::fromUtf8(sql));
    int index = 1;
    for (const QVariant &value : values)
        st.bind(index++, value);
    st.exec();
    return db.lastInsertId();
}

// A code left empty is filled with the pinyin initials of the name; a given code is kept as it is.
QString codeOf(const QString &code, const QString &name)
{
    return code.isEmpty() ? pinyinInitials(name) : code;
}

} // namespace

// If the temporary folder could not be made, m_db stays empty and isValid() reports false.
TestBook::TestBook()
{
    if (m_dir.isValid())
        m_db.emplace(DataFolder(m_dir.path()).openOrCreate(QStringLiteral("test-key")));
}

qint64 TestBook::add(const Customer &c)
{
    return insert(db(),
                  "INSERT INTO TBuy (Name, Code, LinkName, Tel, Mobile, Address) "
                  "VALUES (?, ?, ?, ?, ?, ?)",
                  {c.name, codeOf(c.code, c.name), c.linkName, c.tel, c.mobile, c.address});
}

qint64 TestBook::add(const Provider &p)
{
    // PayStyle is always written as '0'; it is not among the Provider fields.
    return insert(
        db(),
        "INSERT INTO TProvider (ClientName, ClientCode, MainType, LinkName, Tele, "
        "MobileCode, Address, PayStyle) VALUES (?, ?, ?, ?, ?, ?, ?, '0')",
        {p.name, codeOf(p.code, p.name), p.mainType, p.linkName, p.tel, p.mobile, p.address});
}

qint64 TestBook::add(const Loan &l)
{
    // JDStyle 0, SalerID -1 and FDJX 0 are fixed in the SQL, which leaves 17 placeholders for the
    // 17 values below.
    const qint64 id = insert(
        db(),
        "INSERT INTO TDKMain (BillID, ClientID, OcrDate, JDStart, JDEnd, Total, LLType, LLRate, "
        "JDStyle, SalerID, YWJB, YingHTotal, YiHTotal, FinStu, ML, MLFin, FDJX, SZStu, UseFor, "
        "desp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, -1, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)",
        {l.billId, l.client, dateValue(l.enteredAt), dateValue(l.startDate), dateValue(l.endDate),
         l.total, l.rateType, l.rate, l.clerk, l.totalDue, l.totalRepaid, l.finishState,
         l.estimatedProfit, l.actualProfit, optionalValue(l.givenUp), l.purpose, l.remark});
    // The bill number is kept so that add(LoanLine) can copy it from the loan's ID.
    m_loanBills.insert(id, l.billId);
    return id;
}

qint64 TestBook::add(const LoanLine &l)
{
    // PayTotal is not a LoanLine field; it is computed here, for example principalDue 800 plus
    // interestDue 24 gives 824. NeedGH is always 0.
    return insert(db(),
                  "INSERT INTO TDKYDDetail (MainID, BillID, SortIdx, YDDate, BJLift, PayBJ, PayLX, "
                  "PayTotal, GHStu, GHTotal, GHBJ, GHLX, NeedGH, YCGHLX, YCGHLXGHStu, "
                  "RecentTZDate, RecentTZDesp) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)",
                  {l.loan, m_loanBills.value(l.loan), l.instalment, dateValue(l.dueDate),
                   l.principalBefore, l.principalDue, l.interestDue, l.principalDue + l.interestDue,
                   l.state, optionalValue(l.amountRepaid), optionalValue(l.principalRepaid),
                   optionalValue(l.interestRepaid), l.lateInterest, l.lateInterestRepaid,
                   dateValue(l.lastNoticeDate), l.lastNoticeText});
}

qint64 TestBook::add(const Financing &f)
{
    // RLL 0 and SalerID -1 are fixed in the SQL.
    const qint64 id = insert(
        db(),
        "INSERT INTO TRZMain (BillID, ClientID, OcrDate, RZStart, RZEnd, Total, YiHTotal, "
        "LLType, LLRate, RLL, SalerID, Desp, FinStu, YWJB) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, -1, ?, ?, ?)",
        {f.billId, f.provider, dateValue(f.enteredAt), dateValue(f.startDate), dateValue(f.endDate),
         f.total, f.totalRepaid, f.rateType, f.rate, f.remark, f.finishState, f.clerk});
    m_financingBills.insert(id, f.billId);
    return id;
}

qint64 TestBook::add(const FinancingLine &l)
{
    // PayTotal is principal plus interest as for loan lines, but amountRepaid is a plain double
    // here, so it is never NULL.
    return insert(db(),
                  "INSERT INTO TRZDetail (MainID, BillID, SortIdx, YDDate, BJLift, PayBJ, PayLX, "
                  "PayTotal, GHStu, GHTotal, NeedGH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                  {l.financing, m_financingBills.value(l.financing), l.instalment,
                   dateValue(l.dueDate), l.principalBefore, l.principalDue, l.interestDue,
                   l.principalDue + l.interestDue, l.state, l.amountRepaid});
}

} // namespace lend::test
