/*
 * Fills an empty ledger database with generated demonstration data. generate first rejects bad
 * sizes and non-empty books. Then, inside one transaction and with an enlarged page cache, it
 * writes customers with their contacts, the provider classes and providers, loans with their
 * schedule lines and financing records with theirs, and finally switches on the daily overdue run.
 * BookWriter turns the records into rows through statements it prepares once, and ProgressStep
 * reports counts for each kind.
 */
#include "core/store/demobook.h"

#include "core/common/numbertext.h"
#include "core/store/demoledger.h"
#include "core/store/demoparties.h"
#include "core/store/ledgerstore.h"
#include "core/store/parameterstore.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace lend {

namespace {

// Comma-separated question marks for a VALUES list: 3 gives "?, ?, ?", and 0 gives an empty
// string.
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Every row of the book through statements prepared once. The loan and financing columns are
// those LoanStore and FinancingStore write when an editor saves a new record.
class BookWriter
{
public:
    // All eight statements are prepared up front and reused for every row. The customer insert
    // binds 21 columns and fixes SalerID -1, UserType 0, TrackStu 1 and ClientType 1 in the SQL;
    // the provider insert binds 16 and fixes PayStyle '0'.
    explicit BookWriter(Database &db)
        : m_db(db),
          m_customer(db.prepare(
              QStringLiteral(
                  "INSERT INTO TBuy (Name, Code, NameJC, AreaClass, City, LinkName, Sex, Mobile, SFCode, Tel, EMail, "
                  "Fax, Address, PostCode, HomePage, Bank, BankNo, FR, ZCZB, JYFW, Desp, SalerID, UserType, TrackStu, "
                  "ClientType) VALUES (") +
              placeholders(21) + QStringLiteral(", -1, 0, 1, 1)"))),
          m_contact(db.prepare(
              QStringLiteral(
                  "INSERT INTO TBuyLinker (MainID, Name, Duty, SFCode, Email, WorkTel, Mobile, Fax) VALUES (") +
              placeholders(8) + QStringLiteral(")"))),
          m_providerClass(db.prepare(QStringLiteral(
              "INSERT INTO TProviderClass (TypeCode, TypeName, ParTypeCode, nLeveal) VALUES (?, ?, ?, ?)"))),
          m_provider(db.prepare(
              QStringLiteral(
                  "INSERT INTO TProvider (ClientName, ClientCode, TypeCode, MainType, LinkName, Tele, MobileCode, "
                  "Address, PostCode, EMail, Fax, HomePage, Bank, BankNo, TaxCode, Desp, PayStyle) VALUES (") +
              placeholders(16) + QStringLiteral(", '0')"))),
          m_loan(db.prepare(
              QStringLiteral(
                  "INSERT INTO TDKMain (BillID, ClientID, OcrDate, JDStart, JDEnd, Total, LLType, LLRate, UseFor, "
                  "Industry, ClientType, XYXT, YWJB, MortgageAssets, SalerID, YingHTotal, YiHTotal, FinStu, FDJX, "
                  "desp, SZStu) VALUES (") +
              placeholders(21) + QStringLiteral(")"))),
          m_loanLine(db.prepare(
              QStringLiteral(
                  "INSERT INTO TDKYDDetail (MainID, BillID, SortIdx, YDDate, BJLift, PayBJ, PayLX, PayTotal, GHStu, "
                  "GHTotal, GHBJ, GHLX, NeedGH, YCGHLX, YCGHLXGHStu, RLL) VALUES (") +
              placeholders(16) + QStringLiteral(")"))),
          m_financing(db.prepare(
              QStringLiteral(
                  "INSERT INTO TRZMain (BillID, ClientID, OcrDate, RZStart, RZEnd, Total, LLRate, LLType, YiHTotal, "
                  "FinStu, Desp, YWJB) VALUES (") +
              placeholders(12) + QStringLiteral(")"))),
          m_financingLine(db.prepare(
              QStringLiteral(
                  "INSERT INTO TRZDetail (MainID, BillID, SortIdx, YDDate, BJLift, PayBJ, PayLX, PayTotal, GHStu, "
                  "GHTotal, GHBJ, GHLX, NeedGH) VALUES (") +
              placeholders(13) + QStringLiteral(")")))
    {
    }

    qint64 customer(const DemoCustomer &c)
    {
        // Parameters 1 to 7 come from the named fields, then the loop binds the fourteen remaining
        // texts to 8 through 21 in column order, from Mobile to Desp.
        m_customer.bind(1, c.name)
            .bind(2, c.code)
            .bind(3, c.nameJC)
            .bind(4, c.areaClass)
            .bind(5, c.city);
        m_customer.bind(6, c.linkName).bind(7, c.sex);
        int i = 8;
        for (const QString *text :
             {&c.mobile, &c.sfCode, &c.tel, &c.email, &c.fax, &c.address, &c.postCode, &c.homePage,
              &c.bank, &c.bankNo, &c.fr, &c.zczb, &c.jyfw, &c.remark})
            m_customer.bind(i++, *text);
        const qint64 id = insert(m_customer);
        // Contacts are inserted after their customer so that each one can carry the customer's new
        // id as MainID.
        for (const DemoContact &contact : c.contacts) {
            m_contact.bind(1, id)
                .bind(2, contact.name)
                .bind(3, contact.duty)
                .bind(4, contact.sfCode);
            m_contact.bind(5, contact.email)
                .bind(6, contact.workTel)
                .bind(7, contact.mobile)
                .bind(8, contact.fax);
            insert(m_contact);
        }
        return id;
    }

    void providerClass(const DemoProviderClass &c)
    {
        m_providerClass.bind(1, c.typeCode)
            .bind(2, c.typeName)
            .bind(3, c.parTypeCode)
            .bind(4, c.level);
        insert(m_providerClass);
    }

    qint64 provider(const DemoProvider &p)
    {
        m_provider.bind(1, p.clientName)
            .bind(2, p.clientCode)
            .bind(3, p.typeCode)
            .bind(4, p.mainType);
        int i = 5;
        for (const QString *text :
             {&p.linkName, &p.tele, &p.mobileCode, &p.address, &p.postCode, &p.email, &p.fax,
              &p.homePage, &p.bank, &p.bankNo, &p.taxCode, &p.remark})
            m_provider.bind(i++, *text);
        return insert(m_provider);
    }

    void loan(const LoanRecord &record)
    {
        const LoanHeader &h = record.header;
        Statement &st = m_loan;
        // bindLoanHeaderColumns returns the next free parameter index, which is where givenUp
        // goes.
        st.bind(bindLoanHeaderColumns(st, h), h.givenUp);
        const qint64 id = insert(st);
        for (const AgreementLine &line : record.schedule.lines()) {
            // A loan line binds the 13 shared columns, then the late interest, its repaid amount
            // and the daily rate into 14 to 16.
            const int next = bindLine(m_loanLine, line, id, h.billId);
            m_loanLine.bind(next, line.lateInterest)
                .bind(next + 1, line.lateInterestRepaid)
                .bind(next + 2, line.dailyRate);
            insert(m_loanLine);
        }
    }

    void financing(const FinancingRecord &record)
    {
        const FinancingHeader &h = record.header;
        Statement &st = m_financing;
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
        // An empty remark is stored as a single space.
        st.bind(11, h.remark.isEmpty() ? QStringLiteral(" ") : h.remark).bind(12, h.clerk);
        const qint64 id = insert(st);
        for (const AgreementLine &line : record.schedule.lines()) {
            // Financing lines use only the 13 shared columns, so the returned index is not needed.
            bindLine(m_financingLine, line, id, h.billId);
            insert(m_financingLine);
        }
    }

    // The daily run is switched on and last ran at `lastRun`, which the late interest follows.
    void overdueRunState(const DateTime &lastRun)
    {
        // Sets the flag on every TPara row before the last-run time is stored.
        m_db.prepare(QStringLiteral("UPDATE TPara SET YQLXCalc = 1")).exec();
        ParameterStore(m_db).setLastOverdueRun(lastRun);
    }

private:
    // The columns both line tables have; returns the next parameter index.
    static int bindLine(Statement &st, const AgreementLine &line, qint64 mainId,
                        const QString &billId)
    {
        // Positions follow the column list that both line inserts share; for example, instalment
        // fills SortIdx, state fills GHStu and amountToRepay fills NeedGH.
        st.bind(1, mainId).bind(2, billId).bind(3, line.instalment).bind(4, line.dueDate);
        st.bind(5, line.principalBefore)
            .bind(6, line.principalDue)
            .bind(7, line.interestDue)
            .bind(8, line.amountDue);
        st.bind(9, line.state)
            .bind(10, line.amountRepaid)
            .bind(11, line.principalRepaid)
            .bind(12, line.interestRepaid);
        st.bind(13, line.amountToRepay);
        return 14;
    }

    qint64 insert(Statement &st)
    {
        // Resetting after each run lets the same statement be rebound for the next row;
        // lastInsertId then gives the id of the row just written on this connection.
        st.exec();
        st.reset();
        return m_db.lastInsertId();
    }

    Database &m_db;
    Statement m_customer;
    Statement m_contact;
    Statement m_providerClass;
    Statement m_provider;
    Statement m_loan;
    Statement m_loanLine;
    Statement m_financing;
    Statement m_financingLine;
};

// A page cache large enough to hold the line indexes while they grow, for this connection only
// and only while the book is written.
class LargeCache
{
public:
    explicit LargeCache(Database &db) : m_db(db)
    {
        Statement st = db.prepare(QStringLiteral("PRAGMA cache_size"));
        m_previous = st.step() ? st.integer(0) : -2000;
        // A negative cache_size is a size in KiB, so this asks for 262144 KiB, which is 256 MiB.
        m_db.execScript(QStringLiteral("PRAGMA cache_size = -262144"));
    }
    ~LargeCache()
    {
        try {
            m_db.execScript(QStringLiteral("PRAGMA cache_size = %1").arg(m_previous));
        } catch (const StoreError &) {
            // The setting dies with the connection; a failure to restore it costs only memory.
        }
    }
    LargeCache(const LargeCache &) = delete;
    LargeCache &operator=(const LargeCache &) = delete;

private:
    Database &m_db;
    qint64 m_previous = 0;
};

// Reports about a hundred times per kind, and at the end.
class ProgressStep
{
public:
    // Reports once every total/100 items, and at least on every item: 250 customers report at 2, 4
    // … 250, while 50 customers report at each one.
    ProgressStep(const DemoBook::Progress &progress, QString kind, qint64 total)
        : m_progress(progress), m_kind(std::move(kind)), m_total(total),
          m_step(std::max<qint64>(1, total / 100))
    {
    }
    void done(qint64 count)
    {
        // The count == m_total test adds the last report when the total is not a multiple of the
        // step: without it, 1055 loans with step 10 would end on 1050.
        if (m_progress && (count % m_step == 0 || count == m_total))
            m_progress(m_kind, count, m_total);
    }

private:
    // Only a reference is kept, so the Progress given to generate must live as long as this step.
    const DemoBook::Progress &m_progress;
    QString m_kind;
    qint64 m_total;
    qint64 m_step;
};

// Days before today on which the records were made, oldest first.
std::vector<Date> startDays(DemoRandom &random, int count, Date today)
{
    std::vector<Date> days;
    days.reserve(static_cast<size_t>(count));
    // Offsets come from random.between(1, DemoBook::kSpanDays); sorting lets generate write the
    // records oldest first and number each day's bills in that order.
    for (int i = 0; i < count; ++i)
        days.push_back(today.addDays(-random.between(1, DemoBook::kSpanDays)));
    std::sort(days.begin(), days.end());
    return days;
}

// Bill numbers as the editors issue them: the prefix, the day and the day's sequence number.
class BillNumbers
{
public:
    explicit BillNumbers(QString prefix) : m_prefix(std::move(prefix)) {}
    QString next(Date day)
    {
        // Each day keeps its own counter, keyed by its serial: the third bill on one day gets
        // sequence 3, which padZeros widens to four places after the prefix and the yyyyMMdd day.
        const int sequence = ++m_issued[day.serial()];
        return m_prefix + day.toString(QStringLiteral("yyyyMMdd")) +
               padZeros(QString::number(sequence), 4);
    }

private:
    QString m_prefix;
    QHash<int, int> m_issued;
};

struct Borrower
{
    qint64 id;
    QString kind;
};

// Regular customers come back: the first customers borrow more often than the last.
size_t regularIndex(DemoRandom &random, size_t count)
{
    // Raising real() to the power 1.5 pulls draws toward the front: with 100 customers, a draw of
    // 0.5 gives 0.354, which is index 35. The min keeps a draw of 1.0 inside the vector. count
    // must be above zero, and generate calls this only when there are borrowers.
    return std::min(count - 1,
                    static_cast<size_t>(static_cast<double>(count) * std::pow(random.real(), 1.5)));
}

qint64 countRows(Database &db, const QString &table)
{
    Statement st = db.prepare(QStringLiteral("SELECT count(*) FROM ") + table);
    return st.step() ? st.integer(0) : 0;
}

} // namespace

std::optional<QString> DemoBook::refusal(Database &db)
{
    // A single row in any of these five tables is enough to refuse, and the message is the same
    // whichever table holds it.
    for (const char *table : {"TDKMain", "TRZMain", "TBuy", "TProvider", "TProviderClass"})
        if (countRows(db, QString::fromLatin1(table)) > 0)
            return QStringLiteral(
                "数据库中已有客户、资金方、贷款或融资记录：演示账本只写入空的数据库。");
    return std::nullopt;
}

std::optional<QString> DemoBook::sizeRefusal(const DemoSize &size)
{
    // Negative counts are refused first. After that, loans need at least one customer and
    // financing needs at least one provider, because generate picks from those lists.
    if (size.customers < 0 || size.loans < 0 || size.providers < 0 || size.financing < 0)
        return QStringLiteral("数量不能为负数。");
    if (size.loans > 0 && size.customers == 0)
        return QStringLiteral("有贷款就至少要有一个客户。");
    if (size.financing > 0 && size.providers == 0)
        return QStringLiteral("有融资记录就至少要有一个资金方。");
    return std::nullopt;
}

void DemoBook::generate(Database &db, const DemoSize &size, quint64 seed, Date today,
                        const Progress &progress)
{
    // Size checks run before the database is queried, and both refusals throw before anything is
    // written.
    if (const auto refused = sizeRefusal(size))
        throw StoreError(*refused);
    if (const auto refused = refusal(db))
        throw StoreError(*refused);
    DemoRandom random(seed);
    DemoParties parties(random);
    DemoLedger ledger(random, today);
    // Declared before the transaction and the writer, the cache is destroyed after them: it stays
    // large until the transaction has ended and the prepared statements are gone.
    LargeCache cache(db);
    Transaction tx(db);
    BookWriter writer(db);

    std::vector<Borrower> borrowers;
    // Each customer's id and kind are kept so that a loan can pick a borrower and pass its kind to
    // the ledger.
    borrowers.reserve(static_cast<size_t>(size.customers));
    ProgressStep customerStep(progress, QStringLiteral("客户"), size.customers);
    for (int i = 1; i <= size.customers; ++i) {
        const DemoCustomer customer = parties.customer();
        borrowers.push_back({writer.customer(customer), customer.kind});
        customerStep.done(i);
    }

    std::vector<qint64> providers;
    // Provider classes are written only when providers are, and before the first provider.
    if (size.providers > 0)
        for (const DemoProviderClass &node : DemoParties::providerClasses())
            writer.providerClass(node);
    ProgressStep providerStep(progress, QStringLiteral("资金方"), size.providers);
    for (int i = 1; i <= size.providers; ++i) {
        providers.push_back(writer.provider(parties.provider()));
        providerStep.done(i);
    }

    BillNumbers loanBills(QStringLiteral("D"));
    ProgressStep loanStep(progress, QStringLiteral("贷款"), size.loans);
    qint64 done = 0;
    for (Date start : startDays(random, size.loans, today)) {
        // Each loan takes the next sorted start day, a borrower from the front-weighted
        // regularIndex and a bill number for that day.
        const Borrower &borrower = borrowers[regularIndex(random, borrowers.size())];
        writer.loan(
            ledger.loan(loanBills.next(start), start, borrower.id, borrower.kind, parties.clerk()));
        loanStep.done(++done);
    }

    BillNumbers financingBills(QStringLiteral("R"));
    ProgressStep financingStep(progress, QStringLiteral("融资"), size.financing);
    done = 0;
    for (Date start : startDays(random, size.financing, today)) {
        // The provider index comes from between(0, size - 1); sizeRefusal guarantees at least one
        // provider whenever this loop runs.
        const qint64 provider =
            providers[static_cast<size_t>(random.between(0, int(providers.size()) - 1))];
        writer.financing(
            ledger.financing(financingBills.next(start), start, provider, parties.clerk()));
        financingStep.done(++done);
    }

    // The overdue-run flag and the last run time, which the ledger's late interest follows, are
    // written inside the same transaction as every other row of the book.
    writer.overdueRunState(ledger.lastOverdueRun());
    tx.commit();
}

} // namespace lend
