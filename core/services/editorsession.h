// One editor session of either ledger without its widgets: the record being edited, the editing
// rules in the order the window applies them, the questions asked and the save. A window reads
// record(), schedule() and totals(), changes the header through the setters, opens its dialogs
// through the callbacks given here, and asks everything else through Prompts. LoanEditor and
// FinancingEditor add what only their ledger does.
#pragma once

#include "core/common/clock.h"
#include "core/ledger/amountinput.h"
#include "core/ledger/earlyrepayment.h"
#include "core/ledger/financingplans.h"
#include "core/ledger/linecommands.h"
#include "core/ledger/loanplans.h"
#include "core/ledger/records.h"
#include "core/ledger/repayment.h"
#include "core/ledger/scheduletotals.h"
#include "core/services/attachmentfiles.h"
#include "core/services/prompts.h"
#include "core/store/ledgerstore.h"

#include <functional>
#include <optional>
#include <type_traits>

namespace lend {

// The plan dialog: given its starting state, what the user confirmed, or nothing on cancel.
using AskScheduleParams = std::function<std::optional<ScheduleParams>(const ScheduleParams &)>;
// The line dialog of "增加" and "修改"; nothing on cancel.
using AskAgreementLine = std::function<std::optional<LineDialogResult>(const LineDialogInput &)>;
// An amount box (InputDecimal): prompt and starting value; nothing on cancel.
using AskDecimal = std::function<std::optional<double>(const QString &prompt, double value)>;
// A plain text box: title and prompt; nothing on cancel.
using AskText = std::function<std::optional<QString>(const QString &title, const QString &prompt)>;

struct RepaymentAnswer
{
    double amount = 0;
    RepaymentMode mode = RepayInFull;
};
// The repayment dialog (AskRepaymentAmount) for the target line and its due total.
using AskRepayment =
    std::function<std::optional<RepaymentAnswer>(const AgreementLine &, double dueTotal)>;

// Edit: plans, line commands and the plain save. Confirm: the save button confirms the next
// repayment (payment) first, and the early repayment (payment) is offered.
enum class EditorMode { Edit, Confirm };

QString readFailedMessage();   // "读取数据发生错误！"
QString billIdFailedMessage(); // "单号生成过程中，发生数据读取错误！"

// What tells the two ledgers' sessions apart where their steps are otherwise alike.
struct LoanSessionTraits
{
    using Record = LoanRecord;
    using Store = LoanStore;
    using Plan = LoanPlan;
    using Totals = LoanTotals;
    static constexpr LedgerKind kind = LedgerKind::Loan;
    // The loan editor checks the schedule before it asks about finishing.
    static constexpr bool finishQuestionFirst = false;
    // The boxes of "贷款金额" and "利率".
    static constexpr NumberMask amountMask = kLoanAmountMask;
    static constexpr NumberMask rateMask = kLoanRateMask;

    static Totals totals(const Record &record);
    static void storeTotals(Record &record); // 应还总额 and 已还总额
    static int targetIndex(const Schedule &schedule);
    static std::optional<QString> planRefusal(Plan plan, const PlanTerms &terms,
                                              const Schedule &schedule);
    static std::optional<ScheduleParams> planParams(Plan plan, const PlanTerms &terms,
                                                    const Schedule &schedule);
    static Date applyPlan(Plan plan, const PlanTerms &terms, Schedule &schedule,
                          const std::optional<ScheduleParams> &chosen);
};

struct FinancingSessionTraits
{
    using Record = FinancingRecord;
    using Store = FinancingStore;
    using Plan = FinancingPlan;
    using Totals = FinancingTotals;
    static constexpr LedgerKind kind = LedgerKind::Financing;
    // The financing editor asks about finishing before it checks the schedule.
    static constexpr bool finishQuestionFirst = true;
    // The boxes of "融资金额" and "利率".
    static constexpr NumberMask amountMask = kAmountMask;
    static constexpr NumberMask rateMask = kFinancingRateMask;

    static Totals totals(const Record &record);
    static void storeTotals(Record &record); // 已还本金
    static int targetIndex(const Schedule &schedule);
    static std::optional<QString> planRefusal(Plan plan, const PlanTerms &terms,
                                              const Schedule &schedule);
    static std::optional<ScheduleParams> planParams(Plan plan, const PlanTerms &terms,
                                                    const Schedule &schedule);
    static Date applyPlan(Plan plan, const PlanTerms &terms, Schedule &schedule,
                          const std::optional<ScheduleParams> &chosen);
};

template <typename Traits> class EditorSession
{
public:
    using Record = typename Traits::Record;
    using Header = decltype(Record::header);
    using Store = typename Traits::Store;
    using Plan = typename Traits::Plan;
    using Totals = typename Traits::Totals;

    EditorSession(const EditorSession &) = delete;
    EditorSession &operator=(const EditorSession &) = delete;

    // A new record for id -1, else the saved one. False (after "读取数据发生错误！") when it
    // cannot be read or no longer exists.
    bool open(qint64 id, EditorMode mode);
    QString caption() const;

    const Record &record() const { return m_record; }
    const Schedule &schedule() const { return m_record.schedule; }
    Totals totals() const { return Traits::totals(m_record); }
    EditorMode mode() const { return m_mode; }
    // A save went through in this opening (the lists that opened the editor are refreshed).
    bool saved() const { return m_saved; }
    // The record differs from what was loaded or last saved.
    bool modified() const { return !(m_record == m_unchanged); }
    // A finished record opens read only: it is shown, its header refuses changes, it is never
    // saved.
    bool canSave() const { return !m_readOnly; }
    // Party, start date and amount are fixed once money came in.
    bool headerFrozen() const;
    // Where the grid starts: in confirmation mode the line to confirm.
    int initialRow() const;
    // The plan and line panel is shown in edit mode, and again after an early payment that
    // leaves principal.
    bool planPanelVisible() const { return m_planPanelVisible; }

    // Called after every change of the record or of the session: a header field, a plan, a line
    // command, an attachment, a confirmation, a load and a save.
    void setChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    // The header fields the window edits. Each returns whether it took the value: a read-only
    // record takes none, a frozen header neither start date nor amount, and an amount or rate
    // its box could not hold (not finite, negative, too many digits) is refused.
    bool setBillId(const QString &billId);
    bool setEnteredAt(const DateTime &at);
    bool setStartDate(const DateTime &start);
    bool setEndDate(const DateTime &end);
    bool setAmount(double amount);
    bool setRateType(RateType rateType);
    bool setRate(double rate);
    bool setClerk(const QString &clerk);
    bool setRemark(const QString &remark);

    void runPlan(Plan plan, const AskScheduleParams &ask);
    // "增加", "修改" and "删除" on the last line.
    void addLine(const AskAgreementLine &ask);
    void editLastLine(const AskAgreementLine &ask);
    void deleteLastLine();
    // "清除所有未归还约定（便于重建约定）".
    void clearOpenLines();

    // "新增文档", "目录导入" and "删除(&D)" of the attachment group.
    void addAttachment(const QString &path);
    void importAttachments(const QString &folder);
    void removeAttachment(int index);
    QString attachmentPath(int index) const;
    // Closing the window: copies no saved row refers to are removed.
    void close();

protected:
    EditorSession(Store &store, AttachmentFiles &files, const Clock &clock, Prompts &prompts);
    ~EditorSession() = default;

    enum class Lock {
        WhenReadOnly,  // every header field
        AlsoWhenFrozen // start date and amount
    };
    template <typename Value>
    bool setHeaderField(Value Header::*field, Value value, Lock lock = Lock::WhenReadOnly);
    // The party is picked in edit mode only, before money came in.
    bool canPickParty() const;

    // The record as it was loaded or last saved.
    const Record &savedRecord() const { return m_unchanged; }

    // Runs one operation and calls the changed handler when the record or the session changed.
    template <typename Operation> auto change(Operation operation) -> decltype(operation());

    // The save button's steps after any confirmation: the schedule check and the finishing
    // question in the ledger's order, then the save.
    bool saveSteps();
    // The early payment up to its amount: nothing outside confirmation mode, on a read-only
    // record or when declined; once the settlement is computed the open tail is gone.
    std::optional<EarlySettlement> beginEarlyPayment();
    // Records the early payment and saves; the session is then in edit mode.
    bool finishEarlyPayment(const EarlySettlement &settlement, double amount);

    Store &m_store;
    Prompts &m_prompts;
    Record m_record;

private:
    bool loadRecord(qint64 id);
    bool lineAnswerFits(const LineDialogResult &answer);
    bool scheduleCovered();
    bool finishIfSettled();
    bool save();
    void extendEnd(Date end);
    void announce(const Record &before);

    AttachmentFiles &m_files;
    const Clock &m_clock;
    Record m_unchanged;
    std::function<void()> m_changed;
    EditorMode m_mode = EditorMode::Edit;
    bool m_planPanelVisible = true;
    bool m_isNew = true;
    bool m_saved = false;
    bool m_readOnly = false;
    bool m_sessionChanged = false; // loaded or saved during the current operation
};

template <typename Traits>
template <typename Value>
bool EditorSession<Traits>::setHeaderField(Value Header::*field, Value value, Lock lock)
{
    if (m_readOnly || (lock == Lock::AlsoWhenFrozen && headerFrozen()))
        return false;
    if (m_record.header.*field == value)
        return true;
    m_record.header.*field = std::move(value);
    if (m_changed)
        m_changed();
    return true;
}

template <typename Traits>
template <typename Operation>
auto EditorSession<Traits>::change(Operation operation) -> decltype(operation())
{
    const Record before = m_record;
    m_sessionChanged = false;
    if constexpr (std::is_void_v<decltype(operation())>) {
        operation();
        announce(before);
    } else {
        auto result = operation();
        announce(before);
        return result;
    }
}

extern template class EditorSession<LoanSessionTraits>;
extern template class EditorSession<FinancingSessionTraits>;

} // namespace lend
