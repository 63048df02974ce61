/*
 * Drives LoanEditor and FinancingEditor through the same scenarios. Ledger<Editor> supplies what
 * differs between them: construction, the party table, the plan, the save call and the number of
 * lines. Book holds one test database with a fixed clock, both stores, the attachment files and
 * scripted prompts, and prepare brings a record to a Stage by saving it and confirming lines. The
 * checks cover opening a record deleted meanwhile, which header setters each stage and mode
 * accepts, a bill number taken by another save, how changes are announced and tracked as modified,
 * the question on closing, and the loan-only fields.
 */
#include "core/ledger/scheduletools.h"
#include "core/services/financingeditor.h"
#include "core/services/loaneditor.h"
#include "core/store/recorddeletion.h"
#include "support/dates.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

using Kind = ScriptedPrompts::Kind;
using Shown = ScriptedPrompts::Shown;

// How far a record has come before the editor under test opens it.
enum class Stage {
    New,      // not saved yet
    Saved,    // saved, nothing repaid
    Frozen,   // one line repaid (paid)
    Finished, // every line repaid and the record finished
};

// Accepts the proposed schedule parameters unchanged.
const AskScheduleParams kDefaults = [](const ScheduleParams &p) {
    return std::optional<ScheduleParams>(p);
};
// Answers the line dialog with cancel, so adding a line changes nothing.
const AskAgreementLine kCancelLine = [](const LineDialogInput &) {
    return std::optional<LineDialogResult>();
};

// Members are built in declaration order, and the stores and files take t's database and the
// clock, so those two must come first; the clock stands at 09:00 on 2011-01-15.
struct Book
{
    TestDatabase t;
    FixedClock clock{DateTime(d("2011-01-15"), 9 * 3600)};
    LoanStore loans{t.db(), clock};
    FinancingStore financing{t.db(), clock};
    AttachmentFiles files{t.folder().dbFolder(), clock};
    // Records the prompts, questions and messages shown; the answers to questions are queued with
    // expectQuestion and expectQuestions.
    ScriptedPrompts prompts;
};

// What the tests need to know of each ledger to drive its editor alike.
template <typename Editor> struct Ledger;

template <> struct Ledger<LoanEditor>
{
    // kind and deletion select the question texts, the table checked and the deletion call for
    // this ledger.
    static constexpr LedgerKind kind = LedgerKind::Loan;
    static constexpr RecordDeletion::Kind deletion = RecordDeletion::Kind::Loan;
    static LoanEditor editor(Book &b) { return LoanEditor(b.loans, b.files, b.clock, b.prompts); }
    // A loan's party is a customer; a financing record's party is a provider.
    static qint64 addParty(Book &b, const QString &name) { return b.t.addCustomer(name); }
    static bool pickParty(LoanEditor &e, qint64 id) { return e.pickCustomer(id); }
    // Three equal-principal instalments.
    static constexpr int lines = 3;
    static void plan(LoanEditor &e) { e.runPlan(LoanPlan::EqualPrincipal, kDefaults); }
    static bool confirmOrSave(LoanEditor &e)
    {
        // Every due line is answered as repaid in full at its due amount.
        return e.confirmOrSave([](const AgreementLine &, double due) {
            return std::optional<RepaymentAnswer>(RepaymentAnswer{due, RepayInFull});
        });
    }
};

template <> struct Ledger<FinancingEditor>
{
    static constexpr LedgerKind kind = LedgerKind::Financing;
    static constexpr RecordDeletion::Kind deletion = RecordDeletion::Kind::Financing;
    static FinancingEditor editor(Book &b)
    {
        return FinancingEditor(b.financing, b.files, b.clock, b.prompts);
    }
    static qint64 addParty(Book &b, const QString &name) { return b.t.addProvider(name); }
    static bool pickParty(FinancingEditor &e, qint64 id) { return e.pickProvider(id); }
    // Two monthly interest payments, the principal with the second.
    static constexpr int lines = 2;
    static void plan(FinancingEditor &e)
    {
        // Takes the proposed parameters and only cuts the count to two.
        e.runPlan(FinancingPlan::PeriodicInterest, [](ScheduleParams p) {
            p.count = 2;
            return std::optional(p);
        });
    }
    static bool confirmOrSave(FinancingEditor &e) { return e.confirmOrSave(); }
};

// 12,000 from 2011-01-15 at 1 % a month, planned and saved.
template <typename Editor> qint64 saveRecord(Book &b)
{
    using L = Ledger<Editor>;
    Editor e = L::editor(b);
    e.open(-1, EditorMode::Edit);
    L::pickParty(e, L::addParty(b, QStringLiteral("张三")));
    e.setEndDate(DateTime(d("2011-04-15")));
    e.setAmount(12000);
    e.setRateType(RateType::Month);
    e.setRate(1);
    L::plan(e);
    // qFatal ends the whole run, because this helper returns a value and so cannot use QVERIFY.
    if (!L::confirmOrSave(e))
        qFatal("record not saved");
    return e.record().header.id;
}

// Confirms the next line in a confirmation opening, and finishes the record when it was the last.
template <typename Editor> void confirmNext(Book &b, qint64 id)
{
    Editor e = Ledger<Editor>::editor(b);
    e.open(id, EditorMode::Confirm);
    // Confirming the last open line also asks whether to finish the record, so two Yes answers are
    // queued in that case.
    const bool last = e.schedule().count() - e.schedule().repaidCount() == 1;
    b.prompts.expectQuestions(last ? 2 : 1, true);
    if (!Ledger<Editor>::confirmOrSave(e))
        qFatal("line not confirmed");
}

template <typename Editor> qint64 prepare(Book &b, Stage stage)
{
    if (stage == Stage::New)
        return -1;
    const qint64 id = saveRecord<Editor>(b);
    // Frozen confirms one line; Finished confirms every line, and the last confirmation finishes
    // the record.
    if (stage == Stage::Frozen)
        confirmNext<Editor>(b, id);
    if (stage == Stage::Finished) {
        for (int line = 0; line < Ledger<Editor>::lines; ++line)
            confirmNext<Editor>(b, id);
    }
    return id;
}

// Two programs open a new record at the same time and both are proposed the day's first number;
// the second to save is offered the next number instead of a raw engine failure.
template <typename Editor> void checkBillIdTakenMeanwhile(bool takeNext)
{
    using L = Ledger<Editor>;
    Book b;
    Editor late = L::editor(b);
    // late opens first and is proposed the same number that saveRecord's editor then receives and
    // saves.
    QVERIFY(late.open(-1, EditorMode::Edit));
    const QString proposed = late.record().header.billId;
    L::pickParty(late, L::addParty(b, QStringLiteral("李四")));
    late.setEndDate(DateTime(d("2011-04-15")));
    late.setAmount(5000);
    late.setRateType(RateType::Month);
    late.setRate(1);
    L::plan(late);
    const qint64 first = saveRecord<Editor>(b);
    // The proposed number now belongs to a saved record in one of the two ledgers.
    QCOMPARE(b.loans.idOfBill(proposed).has_value() || b.financing.idOfBill(proposed).has_value(),
             true);

    // The number offered keeps the first nine characters of the proposed one and ends in 0002.
    const QString next = proposed.left(9) + QStringLiteral("0002");
    // The single question is answered Yes or No according to takeNext.
    b.prompts.expectQuestions(1, takeNext);
    QCOMPARE(L::confirmOrSave(late), takeNext);
    QCOMPARE(b.prompts.questions().size(), 1);
    QVERIFY2(b.prompts.questions().first().contains(proposed) &&
                 b.prompts.questions().first().contains(next),
             qPrintable(b.prompts.questions().first()));
    // No error message is shown besides the question.
    QCOMPARE(b.prompts.messages(), QStringList());
    const QString table =
        L::kind == LedgerKind::Loan ? QStringLiteral("TDKMain") : QStringLiteral("TRZMain");
    // The ledger's main table holds the first record alone, or both records when the next number
    // is taken.
    QCOMPARE(b.t.count(table), takeNext ? 2 : 1);
    QCOMPARE(late.record().header.billId, takeNext ? next : proposed);
    // When declined, late's record stays unsaved with id -1; when taken, it is saved under a new
    // id other than first.
    QCOMPARE(late.record().header.id == -1, !takeNext);
    QVERIFY(late.record().header.id != first);
}

template <typename Editor> void checkDeletedRecordRefused()
{
    Book b;
    const qint64 id = saveRecord<Editor>(b);
    // The record is removed before any editor opens it.
    QCOMPARE(RecordDeletion::remove(b.t.db(), Ledger<Editor>::deletion, id),
             RecordDeletion::Result::Deleted);
    for (EditorMode mode : {EditorMode::Edit, EditorMode::Confirm}) {
        Editor e = Ledger<Editor>::editor(b);
        int changes = 0;
        e.setChangedHandler([&] { ++changes; });
        // Opening fails in both modes without announcing a change, and each failure shows the same
        // warning.
        QVERIFY(!e.open(id, mode));
        QCOMPARE(changes, 0);
    }
    const Shown readFailed{Kind::Warning, QStringLiteral("读取数据发生错误！")};
    QCOMPARE(b.prompts.shown(), (QList<Shown>{readFailed, readFailed}));

    // -1 still starts a new record.
    Editor fresh = Ledger<Editor>::editor(b);
    QVERIFY(fresh.open(-1, EditorMode::Edit));
    QCOMPARE(fresh.caption(), QStringLiteral("新增贷款信息"));
    QCOMPARE(fresh.record().header.id, qint64(-1));
    QVERIFY(fresh.record().schedule.isEmpty());
    // Starting a new record shows nothing further.
    QCOMPARE(b.prompts.shown().size(), 2);
}

template <typename Editor>
void checkHeaderSetters(Stage stage, EditorMode mode, bool headerTaken, bool startAndAmountTaken,
                        bool partyTaken)
{
    using L = Ledger<Editor>;
    Book b;
    const qint64 id = prepare<Editor>(b, stage);
    const qint64 party = L::addParty(b, QStringLiteral("李四"));
    // Counted before opening, so the open itself must not show anything either.
    const qsizetype shownBefore = b.prompts.shown().size();
    Editor e = L::editor(b);
    QVERIFY(e.open(id, mode));
    int changes = 0;
    e.setChangedHandler([&] { ++changes; });
    // A copy of the header as opened, for comparing the refused fields against.
    const auto before = e.record().header;

    const DateTime enteredAt(d("2011-01-20"), 3600);
    // Each setter returns whether it took the value.
    QCOMPARE(e.setBillId(QStringLiteral("X0001")), headerTaken);
    QCOMPARE(e.setEnteredAt(enteredAt), headerTaken);
    QCOMPARE(e.setEndDate(DateTime(d("2011-12-31"))), headerTaken);
    QCOMPARE(e.setRateType(RateType::Year), headerTaken);
    QCOMPARE(e.setRate(12.5), headerTaken);
    QCOMPARE(e.setClerk(QStringLiteral("王五")), headerTaken);
    QCOMPARE(e.setRemark(QStringLiteral("续借")), headerTaken);
    QCOMPARE(e.setStartDate(DateTime(d("2011-01-16"))), startAndAmountTaken);
    QCOMPARE(e.setAmount(34000), startAndAmountTaken);
    QCOMPARE(L::pickParty(e, party), partyTaken);

    const auto &h = e.record().header;
    QCOMPARE(h.billId, headerTaken ? QStringLiteral("X0001") : before.billId);
    QCOMPARE(h.enteredAt, headerTaken ? enteredAt : before.enteredAt);
    QCOMPARE(h.endDate, headerTaken ? DateTime(d("2011-12-31")) : before.endDate);
    QCOMPARE(h.rateType, headerTaken ? RateType::Year : before.rateType);
    QCOMPARE(h.rate, headerTaken ? 12.5 : before.rate);
    QCOMPARE(h.clerk, headerTaken ? QStringLiteral("王五") : before.clerk);
    QCOMPARE(h.remark, headerTaken ? QStringLiteral("续借") : before.remark);
    QCOMPARE(h.startDate, startAndAmountTaken ? DateTime(d("2011-01-16")) : before.startDate);
    QCOMPARE(h.amount, startAndAmountTaken ? 34000.0 : before.amount);
    QCOMPARE(h.clientId, partyTaken ? party : before.clientId);
    QCOMPARE(h.clientName, partyTaken ? QStringLiteral("李四") : before.clientName);

    // Every value taken was a change; a refused one changes nothing and is not announced.
    const int taken = 7 * int(headerTaken) + 2 * int(startAndAmountTaken) + int(partyTaken);
    // For a frozen record in edit mode this gives 7 + 0 + 0 = 7 announcements; for a finished one
    // it gives 0, and the record stays unmodified.
    QCOMPARE(changes, taken);
    QCOMPARE(e.modified(), taken > 0);
    QCOMPARE(b.prompts.shown().size(), shownBefore); // setters refuse silently
}

template <typename Editor> void checkChangesAnnounced()
{
    using L = Ledger<Editor>;
    Book b;
    Editor e = L::editor(b);
    int changes = 0;
    e.setChangedHandler([&] { ++changes; });
    QVERIFY(e.open(-1, EditorMode::Edit));
    // Opening announces once, but a freshly opened record is not modified.
    QCOMPARE(changes, 1);
    QVERIFY(!e.modified());

    QVERIFY(e.setRate(e.record().header.rate)); // the value it had: nothing changes
    // Cancelling the line dialog adds nothing and announces nothing.
    e.addLine(kCancelLine);
    QCOMPARE(changes, 1);
    QVERIFY(!e.modified());

    L::pickParty(e, L::addParty(b, QStringLiteral("张三")));
    e.setAmount(12000);
    e.setRateType(RateType::Month);
    e.setRate(1);
    // Party, amount, rate type and rate are one announcement each: 1 + 4 = 5.
    QCOMPARE(changes, 5);
    L::plan(e);
    QCOMPARE(changes, 6);
    QVERIFY(e.modified());

    // Declining the delete question keeps the line and announces nothing.
    b.prompts.expectQuestion(deleteLastLineQuestion(L::kind), false);
    e.deleteLastLine();
    QCOMPARE(changes, 6);

    QVERIFY(L::confirmOrSave(e));
    // The save announces, clears modified, and switches the caption to the one for a saved record.
    QCOMPARE(changes, 7);
    QVERIFY(!e.modified());
    QVERIFY(e.saved());
    QCOMPARE(e.caption(), QStringLiteral("查看/修改贷款信息"));

    const QString clerk = e.record().header.clerk;
    e.setClerk(QStringLiteral("赵六"));
    QVERIFY(e.modified());
    e.setClerk(clerk); // undone: nothing left to save
    // Both clerk changes are announced (7 + 2), yet going back to the saved value leaves nothing
    // modified.
    QCOMPARE(changes, 9);
    QVERIFY(!e.modified());

    b.prompts.expectQuestion(clearOpenLinesQuestion(L::kind), true);
    // Answered Yes, the open lines are removed; with none repaid, the schedule ends up empty.
    e.clearOpenLines();
    QCOMPARE(changes, 10);
    QVERIFY(e.schedule().isEmpty());
    // A refused save changes nothing: the record stays modified, nothing is announced.
    QVERIFY(!L::confirmOrSave(e));
    QCOMPARE(changes, 10);
    QVERIFY(e.modified());
    // The refusal is shown as a warning.
    QCOMPARE(b.prompts.shown().last().kind, Kind::Warning);
}

// Closing asks only while something is unsaved; No keeps the window, Yes lets it close.
template <typename Editor> void checkClosingAsksAboutUnsavedChanges()
{
    using L = Ledger<Editor>;
    Book b;
    Editor e = L::editor(b);
    QVERIFY(e.open(-1, EditorMode::Edit));
    QVERIFY(e.mayClose()); // nothing typed yet: no question
    QVERIFY(b.prompts.questions().isEmpty());

    // A typed amount makes the record modified, so closing now asks.
    e.setAmount(12000);
    b.prompts.expectQuestion(discardChangesQuestion(L::kind), false);
    QVERIFY(!e.mayClose());
    QVERIFY(e.modified()); // declining keeps the changes
    b.prompts.expectQuestion(discardChangesQuestion(L::kind), true);
    QVERIFY(e.mayClose());

    L::pickParty(e, L::addParty(b, QStringLiteral("张三")));
    e.setRateType(RateType::Month);
    e.setRate(1);
    L::plan(e);
    QVERIFY(L::confirmOrSave(e));
    const qsizetype asked = b.prompts.questions().size();
    QVERIFY(e.mayClose()); // saved: nothing to lose
    QCOMPARE(b.prompts.questions().size(), asked);
}

} // namespace

// The enums are registered so they can serve as data column types.
Q_DECLARE_METATYPE(LedgerKind)
Q_DECLARE_METATYPE(Stage)
Q_DECLARE_METATYPE(EditorMode)

class TestEditorSession : public QObject
{
    Q_OBJECT
private slots:
    // Shared by the tests whose data functions only call it: one row per ledger.
    void ledgers_data()
    {
        QTest::addColumn<LedgerKind>("kind");
        QTest::newRow("loan") << LedgerKind::Loan;
        QTest::newRow("financing") << LedgerKind::Financing;
    }

    void refusesARecordDeletedMeanwhile_data() { ledgers_data(); }
    void refusesARecordDeletedMeanwhile()
    {
        QFETCH(LedgerKind, kind);
        if (kind == LedgerKind::Loan)
            checkDeletedRecordRefused<LoanEditor>();
        else
            checkDeletedRecordRefused<FinancingEditor>();
    }

    void headerSettersRefuseFixedFields_data()
    {
        QTest::addColumn<LedgerKind>("kind");
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<EditorMode>("mode");
        QTest::addColumn<bool>("headerTaken");
        QTest::addColumn<bool>("startAndAmountTaken");
        QTest::addColumn<bool>("partyTaken");
        for (const auto &[kind, name] :
             {std::pair(LedgerKind::Loan, "loan"), std::pair(LedgerKind::Financing, "financing")}) {
            // Each ledger gets the same five rows, with row names that begin with the ledger's
            // name.
            const QByteArray n(name);
            QTest::newRow(n + " new")
                << kind << Stage::New << EditorMode::Edit << true << true << true;
            QTest::newRow(n + " saved")
                << kind << Stage::Saved << EditorMode::Edit << true << true << true;
            // Confirmation mode leaves the party alone (its pick button is disabled there).
            QTest::newRow(n + " saved, confirming")
                << kind << Stage::Saved << EditorMode::Confirm << true << true << false;
            // Once a line is paid, start date, amount and party are fixed, while the other header
            // fields stay editable.
            QTest::newRow(n + " money came in")
                << kind << Stage::Frozen << EditorMode::Edit << true << false << false;
            // A finished record takes nothing.
            QTest::newRow(n + " finished")
                << kind << Stage::Finished << EditorMode::Edit << false << false << false;
        }
    }
    void headerSettersRefuseFixedFields()
    {
        QFETCH(LedgerKind, kind);
        QFETCH(Stage, stage);
        QFETCH(EditorMode, mode);
        QFETCH(bool, headerTaken);
        QFETCH(bool, startAndAmountTaken);
        QFETCH(bool, partyTaken);
        if (kind == LedgerKind::Loan)
            checkHeaderSetters<LoanEditor>(stage, mode, headerTaken, startAndAmountTaken,
                                           partyTaken);
        else
            checkHeaderSetters<FinancingEditor>(stage, mode, headerTaken, startAndAmountTaken,
                                                partyTaken);
    }

    void billIdTakenMeanwhileOffersTheNextNumber_data()
    {
        QTest::addColumn<LedgerKind>("kind");
        QTest::addColumn<bool>("takeNext");
        // Each ledger is tried with the question answered both ways.
        QTest::newRow("loan, next taken") << LedgerKind::Loan << true;
        QTest::newRow("loan, declined") << LedgerKind::Loan << false;
        QTest::newRow("financing, next taken") << LedgerKind::Financing << true;
        QTest::newRow("financing, declined") << LedgerKind::Financing << false;
    }
    void billIdTakenMeanwhileOffersTheNextNumber()
    {
        QFETCH(LedgerKind, kind);
        QFETCH(bool, takeNext);
        if (kind == LedgerKind::Loan)
            checkBillIdTakenMeanwhile<LoanEditor>(takeNext);
        else
            checkBillIdTakenMeanwhile<FinancingEditor>(takeNext);
    }

    void changesAreAnnouncedAndModifiedUntilSaved_data() { ledgers_data(); }
    void changesAreAnnouncedAndModifiedUntilSaved()
    {
        QFETCH(LedgerKind, kind);
        if (kind == LedgerKind::Loan)
            checkChangesAnnounced<LoanEditor>();
        else
            checkChangesAnnounced<FinancingEditor>();
    }

    void closingAsksAboutUnsavedChanges_data() { ledgers_data(); }
    void closingAsksAboutUnsavedChanges()
    {
        QFETCH(LedgerKind, kind);
        if (kind == LedgerKind::Loan)
            checkClosingAsksAboutUnsavedChanges<LoanEditor>();
        else
            checkClosingAsksAboutUnsavedChanges<FinancingEditor>();
    }

    void discardQuestionNamesTheLedger()
    {
        // Only the ledger's word differs between the two; \r breaks the line.
        QCOMPARE(discardChangesQuestion(LedgerKind::Loan),
                 QStringLiteral("贷款信息已经修改，尚未保存。\r确认放弃所做的修改并关闭窗口吗？"));
        QCOMPARE(discardChangesQuestion(LedgerKind::Financing),
                 QStringLiteral("融资信息已经修改，尚未保存。\r确认放弃所做的修改并关闭窗口吗？"));
    }

    void loanFieldsAndTheTieredNotice()
    {
        Book b;
        LoanEditor e = Ledger<LoanEditor>::editor(b);
        QVERIFY(e.open(-1, EditorMode::Edit));
        // The loan-only fields take values on a new record without any prompt.
        QVERIFY(e.setPurpose(QStringLiteral("经营")));
        QVERIFY(e.setIndustry(QStringLiteral("餐饮")));
        QVERIFY(e.setClientType(QStringLiteral("个人")));
        QVERIFY(e.setCreditForm(QStringLiteral("抵押")));
        QVERIFY(e.setCollateral(QStringLiteral("房产")));
        QVERIFY(b.prompts.shown().isEmpty());
        // Turning tiered interest on shows the notice once, and turning it off shows nothing.
        QVERIFY(e.setTieredInterest(true));
        QVERIFY(e.setTieredInterest(true)); // already on: no second notice
        QVERIFY(e.setTieredInterest(false));
        QCOMPARE(b.prompts.shown(), (QList<Shown>{{Kind::Information, tieredNotice()}}));
        const LoanHeader &h = e.record().header;
        QCOMPARE(h.purpose, QStringLiteral("经营"));
        QCOMPARE(h.industry, QStringLiteral("餐饮"));
        QCOMPARE(h.clientType, QStringLiteral("个人"));
        QCOMPARE(h.creditForm, QStringLiteral("抵押"));
        QCOMPARE(h.collateral, QStringLiteral("房产"));
        QVERIFY(!h.tieredInterest);

        // The same book gets a finished record; on it the loan fields refuse too, silently and
        // without marking it modified.
        const qint64 id = prepare<LoanEditor>(b, Stage::Finished);
        const qsizetype shownBefore = b.prompts.shown().size();
        LoanEditor finished = Ledger<LoanEditor>::editor(b);
        QVERIFY(finished.open(id, EditorMode::Edit));
        QVERIFY(!finished.setTieredInterest(true));
        QVERIFY(!finished.setPurpose(QStringLiteral("消费")));
        QVERIFY(!finished.setCollateral(QStringLiteral("车辆")));
        QVERIFY(!finished.record().header.tieredInterest);
        QVERIFY(!finished.modified());
        QCOMPARE(b.prompts.shown().size(), shownBefore);
    }
};

// Runs with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestEditorSession)
#include "tst_editorsession.moc"
