/*
 * Reads and writes both ledgers through shared helpers that take a LedgerKind or a LineTable. Loan
 * and financing records differ in their header tables and in three late-interest columns that only
 * loan lines carry, and both keep their attachments in TDKFJ keyed by bill number. A save runs the
 * header, line and attachment writes inside one Transaction and collects the keys the database
 * gives to new rows. Only after commit are those keys and the header key copied into the record by
 * adoptKeys. The line and attachment writers delete the removed rows first, then update rows that
 * have an ID and insert those that do not.
 */
#include "core/store/ledgerstore.h"

#include "core/common/numbertext.h"
#include "core/store/lprstore.h"

#include <QStringBuilder>

namespace lend {

namespace {

// Which detail table holds a ledger's lines and whether its rows have the YCGHLX, YCGHLXGHStu and
// RLL columns; loadLines, bindLine and writeLines all branch on the flag.
struct LineTable
{
    const char *name;
    bool lateInterest; // loan lines carry late interest and RLL; financing lines do not
};

constexpr LineTable kLoanLines{"TDKYDDetail", true};
constexpr LineTable kFinancingLines{"TRZDetail", false};

QString headerTable(LedgerKind kind)
{
    return kind == LedgerKind::Loan ? QStringLiteral("TDKMain") : QStringLiteral("TRZMain");
}

// The table names passed here are plain ASCII literals, so Latin-1 conversion keeps them
// unchanged.
QString text(const char *s)
{
    return QString::fromLatin1(s);
}

// An empty date column becomes a default DateTime instead of an empty optional.
DateTime dateTimeAt(const Statement &st, int column)
{
    return st.dateTime(column).value_or(DateTime());
}

// Reads the lines of one header in ascending ID order. Columns 12 to 14 exist only in the
// late-interest select, so they are read only then, and financing lines keep those fields at their
// defaults.
std::vector<AgreementLine> loadLines(Database &db, const LineTable &table, qint64 mainId)
{
    const QString late =
        table.lateInterest ? QStringLiteral(", YCGHLX, YCGHLXGHStu, RLL") : QString();
    Statement st =
        db.prepare(QStringLiteral("SELECT ID, SortIdx, YDDate, BJLift, PayBJ, PayLX, PayTotal, "
                                  "GHStu, GHTotal, GHBJ, GHLX, NeedGH") %
                   late % QStringLiteral(" FROM ") % text(table.name) %
                   QStringLiteral(" WHERE MainID = ? ORDER BY ID"));
    st.bind(1, mainId);
    std::vector<AgreementLine> lines;
    while (st.step()) {
        AgreementLine line;
        line.id = st.integer(0);
        line.instalment = int(st.integer(1));
        line.dueDate = dateTimeAt(st, 2);
        line.principalBefore = st.real(3);
        line.principalDue = st.real(4);
        line.interestDue = st.real(5);
        line.amountDue = st.real(6);
        // GHStu is cast to RepaymentState without a range test; GHBJ and GHLX stay empty when
        // NULL, unlike GHTotal.
        line.state = static_cast<RepaymentState>(st.integer(7));
        line.amountRepaid = st.real(8);
        line.principalRepaid = st.optionalReal(9);
        line.interestRepaid = st.optionalReal(10);
        line.amountToRepay = st.real(11);
        if (table.lateInterest) {
            line.lateInterest = st.real(12);
            line.lateInterestRepaid = st.integer(13) != 0;
            line.dailyRate = st.optionalReal(14);
        }
        lines.push_back(line);
    }
    return lines;
}

// Binds the columns every line table has, from parameter 1 on; returns the next index.
int bindLine(Statement &st, const AgreementLine &line, qint64 mainId, const QString &billId,
             const LineTable &table)
{
    // The order must match the column list in writeLines: 13 shared parameters, then 3
    // late-interest ones for loan lines.
    int i = 1;
    st.bind(i++, mainId);
    st.bind(i++, billId);
    st.bind(i++, line.instalment);
    st.bind(i++, line.dueDate);
    st.bind(i++, line.principalBefore);
    st.bind(i++, line.principalDue);
    st.bind(i++, line.interestDue);
    st.bind(i++, line.amountDue);
    st.bind(i++, line.state);
    st.bind(i++, line.amountRepaid);
    st.bind(i++, line.principalRepaid);
    st.bind(i++, line.interestRepaid);
    st.bind(i++, line.amountToRepay);
    if (table.lateInterest) {
        st.bind(i++, line.lateInterest);
        st.bind(i++, line.lateInterestRepaid);
        st.bind(i++, line.dailyRate);
    }
    return i;
}

// Writes the lines inside the caller's transaction; returns the keys given to new lines,
// in line order (empty for lines that had one).
std::vector<std::optional<qint64>> writeLines(Database &db, const LineTable &table,
                                              const Schedule &schedule, qint64 mainId,
                                              const QString &billId)
{
    // The names are split back on ", " to build the "?" list for INSERT and the "column = ?" list
    // for UPDATE, so both statements follow exactly this order.
    const QString columns =
        QStringLiteral("MainID, BillID, SortIdx, YDDate, BJLift, PayBJ, PayLX, PayTotal, "
                       "GHStu, GHTotal, GHBJ, GHLX, NeedGH") +
        (table.lateInterest ? QStringLiteral(", YCGHLX, YCGHLXGHStu, RLL") : QString());
    // The number of bound columns; the UPDATE's WHERE ID takes parameter count + 1, which is 14
    // for financing lines and 17 for loan lines.
    const int count = table.lateInterest ? 16 : 13;
    QStringList marks;
    QStringList sets;
    for (const QString &column : columns.split(QStringLiteral(", "))) {
        marks << QStringLiteral("?");
        sets << column + QStringLiteral(" = ?");
    }
    const QString name = text(table.name);
    Statement remove =
        db.prepare(QStringLiteral("DELETE FROM ") + name + QStringLiteral(" WHERE ID = ?"));
    // Removals run before any insert or update; each prepared statement is reset after exec so it
    // can be bound again for the next row.
    for (qint64 id : schedule.removedIds()) {
        remove.bind(1, id);
        remove.exec();
        remove.reset();
    }
    Statement insert = db.prepare(QStringLiteral("INSERT INTO ") + name + QStringLiteral(" (") +
                                  columns + QStringLiteral(") VALUES (") +
                                  marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
    Statement update =
        db.prepare(QStringLiteral("UPDATE ") + name + QStringLiteral(" SET ") +
                   sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID = ?"));
    std::vector<std::optional<qint64>> newIds;
    // One entry per schedule line, in order, so adoptKeys can match by index: empty for an updated
    // line, and for an inserted line the rowid read right after its own insert.
    for (const AgreementLine &line : schedule.lines()) {
        if (line.id) {
            bindLine(update, line, mainId, billId, table);
            update.bind(count + 1, *line.id);
            update.exec();
            update.reset();
            newIds.emplace_back();
        } else {
            bindLine(insert, line, mainId, billId, table);
            insert.exec();
            insert.reset();
            newIds.emplace_back(db.lastInsertId());
        }
    }
    return newIds;
}

// Attachments belong to a record by BillID, not by header ID, and the same TDKFJ table serves both
// ledgers.
AttachmentList loadAttachments(Database &db, const QString &billId)
{
    Statement st = db.prepare(QStringLiteral(
        "SELECT ID, FJName, ExdNAME, FileName FROM TDKFJ WHERE BillID = ? ORDER BY ID"));
    st.bind(1, billId);
    AttachmentList list;
    while (st.step())
        list.add({st.integer(0), st.text(1), st.text(2), st.text(3)});
    return list;
}

std::vector<std::optional<qint64>> writeAttachments(Database &db, const AttachmentList &list,
                                                    const QString &billId)
{
    Statement remove = db.prepare(QStringLiteral("DELETE FROM TDKFJ WHERE ID = ?"));
    for (qint64 id : list.removedIds()) {
        remove.bind(1, id);
        remove.exec();
        remove.reset();
    }
    Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO TDKFJ (BillID, FJName, ExdNAME, FileName) VALUES (?, ?, ?, ?)"));
    Statement update = db.prepare(QStringLiteral(
        "UPDATE TDKFJ SET BillID = ?, FJName = ?, ExdNAME = ?, FileName = ? WHERE ID = ?"));
    std::vector<std::optional<qint64>> newIds;
    // An existing row is rewritten through update, BillID included, so a changed bill number
    // carries the attachments along; parameter 5, the ID, is bound only for update.
    for (const Attachment &row : list.rows()) {
        Statement &st = row.id ? update : insert;
        st.bind(1, billId).bind(2, row.originalName).bind(3, row.extension).bind(4, row.fileName);
        if (row.id)
            st.bind(5, *row.id);
        st.exec();
        st.reset();
        newIds.push_back(row.id ? std::nullopt : std::optional<qint64>(db.lastInsertId()));
    }
    return newIds;
}

// After the commit: the keys the database gave, and nothing left to delete.
void adoptKeys(Schedule &schedule, const std::vector<std::optional<qint64>> &lineIds,
               AttachmentList &attachments, const std::vector<std::optional<qint64>> &attachmentIds)
{
    // Relies on lineIds having one entry per schedule line and attachmentIds one per attachment
    // row, as writeLines and writeAttachments return them; only entries that hold a key overwrite
    // an ID.
    for (int i = 0; i < schedule.count(); ++i)
        if (lineIds[i])
            schedule.at(i).id = lineIds[i];
    // Removed IDs are cleared only here, after commit, so a failed save keeps them for the next
    // attempt.
    schedule.clearRemovedIds();
    for (size_t i = 0; i < attachments.rows().size(); ++i)
        if (attachmentIds[i])
            attachments.mutableRows()[i].id = attachmentIds[i];
    attachments.clearRemovedIds();
}

std::optional<qint64> idOfBillIn(Database &db, LedgerKind kind, const QString &billId)
{
    Statement st = db.prepare(QStringLiteral("SELECT ID FROM ") + headerTable(kind) +
                              QStringLiteral(" WHERE BillID = ?"));
    st.bind(1, billId);
    if (!st.step())
        return std::nullopt;
    return st.integer(0);
}

QString nextBillIdIn(Database &db, LedgerKind kind, Date today)
{
    // The prefix is always 9 characters, one letter and eight digits, which is why the query
    // compares substr(BillID, 1, 9) and reads the sequence from character 10 on.
    const QString prefix = (kind == LedgerKind::Loan ? QStringLiteral("D") : QStringLiteral("R")) +
                           today.toString(QStringLiteral("yyyyMMdd"));
    // The greatest sequence by its number, not its text: D...10000 sorts below D...9999 as text.
    Statement st =
        db.prepare(QStringLiteral("SELECT max(CAST(substr(BillID, 10) AS INTEGER)) FROM ") +
                   headerTable(kind) +
                   QStringLiteral(" WHERE substr(BillID, 1, 9) = ? AND length(BillID) > 9"));
    st.bind(1, prefix);
    // length > 9 skips a bill that is only the prefix. Example: with sequences 0007 and 0012 saved
    // today the max is 12, so the next bill is the prefix plus 0013; after 9999 comes 10000,
    // written in full.
    const qint64 last = st.step() ? st.integer(0) : 0;
    return prefix + padZeros(QString::number(last + 1), 4);
}

std::optional<QString> billIdRefusalIn(Database &db, LedgerKind kind, const QString &billId,
                                       qint64 ownId)
{
    // Text of blanks only counts as empty. The duplicate check then compares the text as given and
    // leaves out ownId, so a record can keep its own number.
    const QString trimmed = billId.trimmed();
    if (trimmed.isEmpty())
        return emptyBillIdMessage();
    Statement st = db.prepare(QStringLiteral("SELECT 1 FROM ") + headerTable(kind) +
                              QStringLiteral(" WHERE BillID = ? AND ID <> ?"));
    st.bind(1, billId).bind(2, ownId);
    if (st.step())
        return billIdInUseMessage();
    return std::nullopt;
}

} // namespace

// The parameter order follows the column list in LoanStore::save: XYXT takes creditForm, YWJB
// clerk, MortgageAssets collateral, FDJX tieredInterest and desp remark. The returned 21 is the
// index LoanStore::save binds the ID to for an UPDATE.
int bindLoanHeaderColumns(Statement &st, const LoanHeader &h)
{
    st.bind(1, h.billId)
        .bind(2, h.clientId)
        .bind(3, h.enteredAt)
        .bind(4, h.startDate)
        .bind(5, h.endDate);
    st.bind(6, h.amount)
        .bind(7, h.rateType)
        .bind(8, h.rate)
        .bind(9, h.purpose)
        .bind(10, h.industry);
    st.bind(11, h.clientType)
        .bind(12, h.creditForm)
        .bind(13, h.clerk)
        .bind(14, h.collateral)
        .bind(15, h.salespersonId);
    st.bind(16, h.totalDue)
        .bind(17, h.totalRepaid)
        .bind(18, h.finishState)
        .bind(19, h.tieredInterest)
        .bind(20, h.remark);
    return 21;
}

QString LoanStore::nextBillId()
{
    return nextBillIdIn(m_db, LedgerKind::Loan, m_clock.today());
}

std::optional<QString> LoanStore::billIdRefusal(const QString &billId, qint64 ownId)
{
    return billIdRefusalIn(m_db, LedgerKind::Loan, billId, ownId);
}

QString FinancingStore::nextBillId()
{
    return nextBillIdIn(m_db, LedgerKind::Financing, m_clock.today());
}

std::optional<QString> FinancingStore::billIdRefusal(const QString &billId, qint64 ownId)
{
    return billIdRefusalIn(m_db, LedgerKind::Financing, billId, ownId);
}

LoanRecord LoanStore::newRecord()
{
    LoanRecord record;
    LoanHeader &h = record.header;
    // The entry time is the full current time, while start and end are built from today's date and
    // the date 30 days on.
    h.enteredAt = m_clock.now();
    h.startDate = DateTime(m_clock.today());
    h.endDate = DateTime(m_clock.today().addDays(30));
    return record;
}

std::optional<LoanRecord> LoanStore::load(qint64 id)
{
    // The LEFT JOIN still returns the loan when no TBuy row matches ClientID; ZJCode goes into
    // idNumber.
    Statement st = m_db.prepare(QStringLiteral(
        "SELECT m.BillID, m.ClientID, m.OcrDate, m.JDStart, m.JDEnd, m.Total, m.LLType, m.LLRate, "
        "m.ZJCode, m.UseFor, m.Industry, m.ClientType, m.MortgageAssets, m.XYXT, m.YWJB, m.SalerID, "
        "m.YingHTotal, m.YiHTotal, m.FinStu, m.desp, m.FDJX, m.SZStu, "
        "b.Name, b.LinkName, b.Address, b.Tel, b.Mobile "
        "FROM TDKMain m LEFT JOIN TBuy b ON b.ID = m.ClientID WHERE m.ID = ?"));
    st.bind(1, id);
    if (!st.step())
        return std::nullopt;
    LoanRecord record;
    LoanHeader &h = record.header;
    h.id = id;
    h.billId = st.text(0);
    h.clientId = st.integer(1);
    h.enteredAt = dateTimeAt(st, 2);
    h.startDate = dateTimeAt(st, 3);
    h.endDate = dateTimeAt(st, 4);
    h.amount = st.real(5);
    h.rateType = rateTypeFromCode(int(st.integer(6)));
    h.rate = st.real(7);
    h.idNumber = st.text(8);
    h.purpose = st.text(9);
    h.industry = st.text(10);
    h.clientType = st.text(11);
    h.collateral = st.text(12);
    h.creditForm = st.text(13);
    h.clerk = st.text(14);
    // A NULL SalerID becomes -1.
    h.salespersonId = st.isNull(15) ? -1 : int(st.integer(15));
    h.totalDue = st.real(16);
    h.totalRepaid = st.real(17);
    h.finishState = static_cast<FinishState>(st.integer(18));
    h.remark = st.text(19);
    h.tieredInterest = st.integer(20) != 0;
    h.givenUp = st.integer(21) != 0;
    h.clientName = st.text(22);
    h.linkName = st.text(23);
    h.address = st.text(24);
    h.tel = st.text(25);
    h.mobile = st.text(26);
    // Lines are read by header ID, attachments by bill number.
    record.schedule = Schedule(loadLines(m_db, kLoanLines, id));
    record.attachments = loadAttachments(m_db, h.billId);
    return record;
}

std::optional<qint64> LoanStore::idOfBill(const QString &billId)
{
    return idOfBillIn(m_db, LedgerKind::Loan, billId);
}

void LoanStore::save(LoanRecord &record)
{
    LoanHeader &h = record.header;
    Transaction tx(m_db);
    const QString columns = QStringLiteral(
        "BillID, ClientID, OcrDate, JDStart, JDEnd, Total, LLType, LLRate, UseFor, Industry, ClientType, "
        "XYXT, YWJB, MortgageAssets, SalerID, YingHTotal, YiHTotal, FinStu, FDJX, desp");
    // A negative ID marks a record not yet stored.
    const bool isNew = h.id < 0;
    // A new loan is inserted with SZStu 0 (not given up). An update leaves SZStu as it is, so here
    // only GiveUpMark::setState changes it.
    Statement st = m_db.prepare(
        isNew
            ? QStringLiteral("INSERT INTO TDKMain (") + columns +
                  QStringLiteral(
                      ", SZStu) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)")
            : QStringLiteral(
                  "UPDATE TDKMain SET BillID = ?, ClientID = ?, OcrDate = ?, JDStart = ?, JDEnd = ?, "
                  "Total = ?, LLType = ?, LLRate = ?, UseFor = ?, Industry = ?, ClientType = ?, XYXT = ?, "
                  "YWJB = ?, MortgageAssets = ?, SalerID = ?, YingHTotal = ?, YiHTotal = ?, FinStu = ?, "
                  "FDJX = ?, desp = ? WHERE ID = ?"));
    const int next = bindLoanHeaderColumns(st, h);
    if (!isNew)
        st.bind(next, h.id);
    st.exec();
    // lastInsertId is read at once, before writeLines and writeAttachments insert rows of their
    // own.
    const qint64 id = isNew ? m_db.lastInsertId() : h.id;
    const auto lineIds = writeLines(m_db, kLoanLines, record.schedule, id, h.billId);
    const auto attachmentIds = writeAttachments(m_db, record.attachments, h.billId);
    // h.id and the line and attachment keys are set only after commit, so when any write throws,
    // the record keeps its old keys and removed IDs.
    tx.commit();
    h.id = id;
    adoptKeys(record.schedule, lineIds, record.attachments, attachmentIds);
}

LprHistory LoanStore::lprHistory()
{
    return LprStore(m_db, m_clock).history();
}

PartyContact LoanStore::customer(qint64 id)
{
    Statement st = m_db.prepare(QStringLiteral(
        "SELECT Name, LinkName, Tel, Mobile, Address, SFCode, BankNo FROM TBuy WHERE ID = ?"));
    st.bind(1, id);
    // An unknown ID yields an all-empty PartyContact.
    if (!st.step())
        return {};
    return {st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5), st.text(6)};
}

// The column name is spliced into the SQL text, so only the five listed names are accepted and any
// other throws StoreError before a query is prepared; empty values are left out of the result.
QStringList LoanStore::suggestions(const QString &column)
{
    static const QStringList allowed{QStringLiteral("UseFor"), QStringLiteral("Industry"),
                                     QStringLiteral("ClientType"), QStringLiteral("XYXT"),
                                     QStringLiteral("YWJB")};
    if (!allowed.contains(column))
        throw StoreError(QStringLiteral("no suggestion list for ") + column);
    Statement st = m_db.prepare(QStringLiteral("SELECT DISTINCT ") + column +
                                QStringLiteral(" FROM TDKMain ORDER BY ") + column);
    QStringList values;
    while (st.step())
        if (!st.text(0).isEmpty())
            values << st.text(0);
    return values;
}

FinancingRecord FinancingStore::newRecord()
{
    FinancingRecord record;
    FinancingHeader &h = record.header;
    // Unlike a loan, the entry time is built from today's date alone, not the current time.
    h.enteredAt = DateTime(m_clock.today());
    h.startDate = DateTime(m_clock.today());
    h.endDate = DateTime(m_clock.today().addDays(365));
    return record;
}

std::optional<FinancingRecord> FinancingStore::load(qint64 id)
{
    Statement st = m_db.prepare(QStringLiteral(
        "SELECT m.BillID, m.ClientID, m.OcrDate, m.RZStart, m.RZEnd, m.Total, m.LLType, m.LLRate, m.YiHTotal, "
        "m.FinStu, m.Desp, m.YWJB, p.ClientName, p.LinkName, p.Address, p.Tele, p.MobileCode, p.BankNo "
        "FROM TRZMain m LEFT JOIN TProvider p ON p.ID = m.ClientID WHERE m.ID = ?"));
    st.bind(1, id);
    if (!st.step())
        return std::nullopt;
    FinancingRecord record;
    FinancingHeader &h = record.header;
    h.id = id;
    h.billId = st.text(0);
    h.clientId = st.integer(1);
    h.enteredAt = dateTimeAt(st, 2);
    h.startDate = dateTimeAt(st, 3);
    h.endDate = dateTimeAt(st, 4);
    h.amount = st.real(5);
    h.rateType = rateTypeFromCode(int(st.integer(6)));
    h.rate = st.real(7);
    h.totalRepaid = st.real(8);
    h.finishState = static_cast<FinishState>(st.integer(9));
    h.remark = st.text(10);
    h.clerk = st.text(11);
    h.clientName = st.text(12);
    h.linkName = st.text(13);
    h.address = st.text(14);
    h.tel = st.text(15);
    h.mobileCode = st.text(16);
    h.bankNo = st.text(17);
    record.schedule = Schedule(loadLines(m_db, kFinancingLines, id));
    record.attachments = loadAttachments(m_db, h.billId);
    return record;
}

std::optional<qint64> FinancingStore::idOfBill(const QString &billId)
{
    return idOfBillIn(m_db, LedgerKind::Financing, billId);
}

void FinancingStore::save(FinancingRecord &record)
{
    FinancingHeader &h = record.header;
    // An empty remark is replaced by a single space in the record itself, before any write.
    if (h.remark.isEmpty())
        h.remark = QStringLiteral(" ");
    Transaction tx(m_db);
    const bool isNew = h.id < 0;
    Statement st = m_db.prepare(
        isNew
            ? QStringLiteral(
                  "INSERT INTO TRZMain (BillID, ClientID, OcrDate, RZStart, RZEnd, Total, LLRate, LLType, "
                  "YiHTotal, FinStu, Desp, YWJB) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            : QStringLiteral(
                  "UPDATE TRZMain SET BillID = ?, ClientID = ?, OcrDate = ?, RZStart = ?, RZEnd = ?, "
                  "Total = ?, LLRate = ?, LLType = ?, YiHTotal = ?, FinStu = ?, Desp = ?, YWJB = ? WHERE ID = ?"));
    // The parameter order follows the column list, where LLRate comes before LLType; parameter 13
    // is the ID for an UPDATE.
    st.bind(1, h.billId)
        .bind(2, h.clientId)
        .bind(3, h.enteredAt)
        .bind(4, h.startDate)
        .bind(5, h.endDate);
    st.bind(6, h.amount)
        .bind(7, h.rate)
        .bind(8, h.rateType)
        .bind(9, h.totalRepaid)
        .bind(10, h.finishState);
    st.bind(11, h.remark).bind(12, h.clerk);
    if (!isNew)
        st.bind(13, h.id);
    st.exec();
    const qint64 id = isNew ? m_db.lastInsertId() : h.id;
    const auto lineIds = writeLines(m_db, kFinancingLines, record.schedule, id, h.billId);
    const auto attachmentIds = writeAttachments(m_db, record.attachments, h.billId);
    tx.commit();
    h.id = id;
    adoptKeys(record.schedule, lineIds, record.attachments, attachmentIds);
}

PartyContact FinancingStore::provider(qint64 id)
{
    // An empty literal fills the idNumber slot, so a provider's contact always has an empty
    // idNumber and comes back with the same seven fields as a customer's.
    Statement st = m_db.prepare(QStringLiteral(
        "SELECT ClientName, LinkName, Tele, MobileCode, Address, '', BankNo FROM TProvider WHERE ID = ?"));
    st.bind(1, id);
    if (!st.step())
        return {};
    return {st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5), st.text(6)};
}

} // namespace lend
