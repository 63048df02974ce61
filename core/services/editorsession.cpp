/*
 * Implements the editor session for both ledgers. The two traits structs forward to the ledger
 * functions for totals, the target line and the plans. Every command that edits the record runs
 * inside change(), which copies the record first. announce() then calls the changed handler when
 * the record differs from that copy, or when a load or save set m_sessionChanged. Saving goes
 * through saveSteps(): the schedule check and the finishing question in the traits' order, then
 * save(), which checks the bill number, writes the totals into the header and stores the record.
 * The file ends with explicit instantiations for both traits, matching the extern declarations in
 * the header.
 */
#include "core/services/editorsession.h"

#include "core/ledger/planerror.h"
#include "core/ledger/scheduletools.h"
#include "core/store/storeerror.h"

namespace lend {

namespace {
// The key open() takes for a record not saved yet.
constexpr qint64 kNewRecord = -1;
} // namespace

QString readFailedMessage()
{
    return QStringLiteral("读取数据发生错误！");
}

QString billIdFailedMessage()
{
    return QStringLiteral("单号生成过程中，发生数据读取错误！");
}

LoanTotals LoanSessionTraits::totals(const LoanRecord &record)
{
    return loanTotals(record.schedule);
}

// Called by save() just before the store writes the record, so the stored totals always match the
// saved schedule.
void LoanSessionTraits::storeTotals(LoanRecord &record)
{
    const LoanTotals totals = loanTotals(record.schedule);
    record.header.totalDue = totals.due;
    record.header.totalRepaid = totals.repaid;
}

int LoanSessionTraits::targetIndex(const Schedule &schedule)
{
    return repaymentTargetIndex(schedule);
}

std::optional<QString> LoanSessionTraits::planRefusal(LoanPlan plan, const PlanTerms &terms,
                                                      const Schedule &schedule)
{
    return loanPlanRefusal(plan, terms, schedule);
}

std::optional<ScheduleParams> LoanSessionTraits::planParams(LoanPlan plan, const PlanTerms &terms,
                                                            const Schedule &schedule)
{
    return loanPlanParams(plan, terms, schedule);
}

Date LoanSessionTraits::applyPlan(LoanPlan plan, const PlanTerms &terms, Schedule &schedule,
                                  const std::optional<ScheduleParams> &chosen)
{
    return applyLoanPlan(plan, terms, schedule, chosen);
}

FinancingTotals FinancingSessionTraits::totals(const FinancingRecord &record)
{
    return financingTotals(record.schedule, record.header.amount);
}

// The financing totals take the header amount as well as the schedule, but only the repaid
// principal is written back into the header.
void FinancingSessionTraits::storeTotals(FinancingRecord &record)
{
    record.header.totalRepaid = totals(record).repaidPrincipal;
}

int FinancingSessionTraits::targetIndex(const Schedule &schedule)
{
    return paymentTargetIndex(schedule);
}

// The financing plans do not depend on the lines already there.
std::optional<QString> FinancingSessionTraits::planRefusal(FinancingPlan plan,
                                                           const PlanTerms &terms, const Schedule &)
{
    return financingPlanRefusal(plan, terms);
}

std::optional<ScheduleParams> FinancingSessionTraits::planParams(FinancingPlan plan,
                                                                 const PlanTerms &terms,
                                                                 const Schedule &)
{
    return financingPlanParams(plan, terms);
}

Date FinancingSessionTraits::applyPlan(FinancingPlan plan, const PlanTerms &terms,
                                       Schedule &schedule,
                                       const std::optional<ScheduleParams> &chosen)
{
    return applyFinancingPlan(plan, terms, schedule, chosen);
}

template <typename Traits>
EditorSession<Traits>::EditorSession(Store &store, AttachmentFiles &files, const Clock &clock,
                                     Prompts &prompts)
    : m_store(store), m_prompts(prompts), m_files(files), m_clock(clock)
{
}

template <typename Traits> bool EditorSession<Traits>::open(qint64 id, EditorMode mode)
{
    // open() runs inside change() and sets m_sessionChanged, so the handler fires even when the
    // loaded record equals the one shown before.
    return change([&] {
        // The mode and plan-panel visibility are set before loading, so a failed open still leaves
        // them changed while m_record keeps its previous contents.
        m_mode = mode;
        m_planPanelVisible = mode == EditorMode::Edit;
        if (!loadRecord(id))
            return false;
        // Read-only is decided only here, from the state the record was loaded in.
        m_readOnly = m_record.header.finishState == FinishState::Finished;
        m_files.setSavedRows(m_record.attachments);
        // This copy is the baseline that modified() compares against until the next save.
        m_unchanged = m_record;
        m_sessionChanged = true;
        return true;
    });
}

// The saved record, or a new one numbered by nextBillId() (a failing number query leaves the
// number empty after its message).
template <typename Traits> bool EditorSession<Traits>::loadRecord(qint64 id)
{
    std::optional<Record> loaded;
    try {
        // A missing record comes back as nullopt; only a StoreError counts as a read failure.
        loaded = m_store.load(id);
    } catch (const StoreError &) {
        m_prompts.warning(readFailedMessage());
        return false;
    }
    if (loaded) {
        m_record = std::move(*loaded);
        m_isNew = false;
        return true;
    }
    // Any other key than -1 names a record deleted since its list was read: starting a new
    // one in its place would let the user believe the old one is being edited.
    if (id != kNewRecord) {
        m_prompts.warning(readFailedMessage());
        return false;
    }
    // The session still opens when the number query fails; the user can type a bill number.
    m_record = m_store.newRecord();
    m_isNew = true;
    try {
        m_record.header.billId = m_store.nextBillId();
    } catch (const StoreError &) {
        m_prompts.warning(billIdFailedMessage());
    }
    return true;
}

template <typename Traits> QString EditorSession<Traits>::caption() const
{
    // Switches on m_isNew, which save() clears, so the caption changes after a new record's first
    // save.
    return m_isNew ? QStringLiteral("新增贷款信息") : QStringLiteral("查看/修改贷款信息");
}

template <typename Traits> bool EditorSession<Traits>::headerFrozen() const
{
    // Qualified with lend:: to reach the free function rather than recurse into this member.
    return lend::headerFrozen(Traits::kind, m_record.schedule);
}

template <typename Traits> int EditorSession<Traits>::initialRow() const
{
    // In edit mode the grid starts on the first line, or on -1 when the schedule is empty.
    if (m_mode == EditorMode::Confirm)
        return Traits::targetIndex(m_record.schedule);
    return m_record.schedule.isEmpty() ? -1 : 0;
}

template <typename Traits> bool EditorSession<Traits>::setBillId(const QString &billId)
{
    return setHeaderField(&Header::billId, billId);
}

template <typename Traits> bool EditorSession<Traits>::setEnteredAt(const DateTime &at)
{
    return setHeaderField(&Header::enteredAt, at);
}

template <typename Traits> bool EditorSession<Traits>::setStartDate(const DateTime &start)
{
    return setHeaderField(&Header::startDate, start, Lock::AlsoWhenFrozen);
}

template <typename Traits> bool EditorSession<Traits>::setEndDate(const DateTime &end)
{
    return setHeaderField(&Header::endDate, end);
}

template <typename Traits> bool EditorSession<Traits>::setAmount(double amount)
{
    // The mask is checked first, so a value the box could not hold is refused without touching the
    // header or calling the handler.
    return fitsMask(amount, Traits::amountMask) &&
           setHeaderField(&Header::amount, amount, Lock::AlsoWhenFrozen);
}

template <typename Traits> bool EditorSession<Traits>::setRateType(RateType rateType)
{
    return setHeaderField(&Header::rateType, rateType);
}

template <typename Traits> bool EditorSession<Traits>::setRate(double rate)
{
    return fitsMask(rate, Traits::rateMask) && setHeaderField(&Header::rate, rate);
}

template <typename Traits> bool EditorSession<Traits>::setClerk(const QString &clerk)
{
    return setHeaderField(&Header::clerk, clerk);
}

template <typename Traits> bool EditorSession<Traits>::setRemark(const QString &remark)
{
    return setHeaderField(&Header::remark, remark);
}

template <typename Traits> bool EditorSession<Traits>::canPickParty() const
{
    return !m_readOnly && m_mode == EditorMode::Edit && !headerFrozen();
}

template <typename Traits> void EditorSession<Traits>::extendEnd(Date end)
{
    // The end date only ever moves later; a line or plan that ends before the current end date
    // leaves it as it is.
    if (end > m_record.header.endDate.date())
        m_record.header.endDate = DateTime(end);
}

template <typename Traits>
void EditorSession<Traits>::runPlan(Plan plan, const AskScheduleParams &ask)
{
    change([&] {
        const PlanTerms terms = m_record.header.terms();
        // A refused plan shows its reason and leaves the schedule untouched.
        if (auto refusal = Traits::planRefusal(plan, terms, m_record.schedule)) {
            m_prompts.warning(*refusal);
            return;
        }
        std::optional<ScheduleParams> chosen = Traits::planParams(plan, terms, m_record.schedule);
        // Only plans that have parameters open the dialog; cancelling it stops the plan. Plans
        // without parameters are applied with nullopt.
        if (chosen) {
            chosen = ask(*chosen);
            if (!chosen)
                return;
        }
        try {
            // The date the plan returns can only push the end date later, through extendEnd().
            extendEnd(Traits::applyPlan(plan, terms, m_record.schedule, chosen));
        } catch (const PlanError &error) {
            m_prompts.warning(error.message());
        }
    });
}

template <typename Traits> void EditorSession<Traits>::addLine(const AskAgreementLine &ask)
{
    change([&] {
        // Adding has no refusal step, unlike editing and deleting; only a cancelled or out-of-mask
        // answer stops it.
        const LineProposal proposal =
            proposeAddLine(Traits::kind, m_record.header.terms(), m_record.schedule);
        const auto answer = ask(proposal.input);
        if (answer && lineAnswerFits(*answer))
            extendEnd(lend::addLine(m_record.schedule, proposal.input, *answer,
                                    m_record.header.endDate.date()));
    });
}

template <typename Traits> void EditorSession<Traits>::editLastLine(const AskAgreementLine &ask)
{
    change([&] {
        const LineProposal proposal =
            proposeEditLastLine(Traits::kind, m_record.header.terms(), m_record.schedule);
        if (proposal.refusal) {
            m_prompts.warning(*proposal.refusal);
            return;
        }
        const auto answer = ask(proposal.input);
        if (answer && lineAnswerFits(*answer))
            extendEnd(lend::editLastLine(m_record.schedule, proposal.input, *answer,
                                         m_record.header.endDate.date()));
    });
}

// The line dialog's interest and amount come from boxes of the mask "99999999.99".
template <typename Traits>
bool EditorSession<Traits>::lineAnswerFits(const LineDialogResult &answer)
{
    // Both the interest and the amount must fit; one warning covers either failure, and the
    // schedule is left unchanged.
    if (fitsMask(answer.interest, kAmountMask) && fitsMask(answer.amount, kAmountMask))
        return true;
    m_prompts.warning(badAmountMessage());
    return false;
}

template <typename Traits> void EditorSession<Traits>::deleteLastLine()
{
    change([&] {
        // A refusal warns without asking; otherwise answering No leaves the schedule as it is.
        if (auto refusal = deleteLastLineRefusal(Traits::kind, m_record.schedule)) {
            m_prompts.warning(*refusal);
            return;
        }
        if (m_prompts.question(deleteLastLineQuestion(Traits::kind)))
            lend::deleteLastLine(m_record.schedule);
    });
}

template <typename Traits> void EditorSession<Traits>::clearOpenLines()
{
    change([&] {
        // Asks without any refusal check; only a Yes clears the open lines.
        if (m_prompts.question(clearOpenLinesQuestion(Traits::kind)))
            lend::clearOpenLines(m_record.schedule);
    });
}

template <typename Traits> bool EditorSession<Traits>::saveSteps()
{
    // The order matters because finishIfSettled() can set the finish state and can stop the save
    // on a No. The traits decide whether that happens before or after the schedule check.
    if constexpr (Traits::finishQuestionFirst) {
        if (!finishIfSettled() || !scheduleCovered())
            return false;
    } else {
        if (!scheduleCovered() || !finishIfSettled())
            return false;
    }
    if (!save())
        return false;
    // Set only after the store accepted the record; a failure at any earlier step leaves it as it
    // was.
    m_saved = true;
    return true;
}

template <typename Traits> bool EditorSession<Traits>::scheduleCovered()
{
    if (auto problem = scheduleRefusal(Traits::kind, m_record.schedule)) {
        m_prompts.warning(*problem);
        return false;
    }
    return true;
}

// Nothing left open: the record is finished with the user's consent, and a No stops the save.
template <typename Traits> bool EditorSession<Traits>::finishIfSettled()
{
    // While any line is still open, no question is asked and the save goes on.
    if (!everyLineSettled(m_record.schedule))
        return true;
    if (!m_prompts.question(finishQuestion(Traits::kind)))
        return false;
    m_record.header.finishState = FinishState::Finished;
    return true;
}

template <typename Traits> bool EditorSession<Traits>::save()
{
    Header &h = m_record.header;
    // The ledger's own checks on the schedule and the client come before any store query.
    if (auto refusal = saveRefusal(Traits::kind, m_record.schedule, h.clientId)) {
        m_prompts.warning(*refusal);
        return false;
    }
    try {
        // The bill-number check gets the record's id as well. Both this query and the save report
        // a StoreError through the same save-error message.
        if (auto refusal = m_store.billIdRefusal(h.billId, h.id)) {
            m_prompts.warning(*refusal);
            return false;
        }
        Traits::storeTotals(m_record);
        m_store.save(m_record);
    } catch (const StoreError &error) {
        m_prompts.warning(saveErrorMessage(error.message()));
        return false;
    }
    // After a successful save the record is no longer new, its attachments become the saved rows,
    // and the baseline is reset. m_sessionChanged makes an enclosing change() announce the save.
    m_isNew = false;
    m_files.setSavedRows(m_record.attachments);
    m_unchanged = m_record;
    m_sessionChanged = true;
    return true;
}

template <typename Traits> std::optional<EarlySettlement> EditorSession<Traits>::beginEarlyPayment()
{
    if (m_mode != EditorMode::Confirm || m_readOnly)
        return std::nullopt;
    if (!m_prompts.question(earlyRepaymentQuestion(Traits::kind)))
        return std::nullopt;
    // The settlement is computed for the clock's current time.
    return beginEarlyRepayment(Traits::kind, m_record.header.terms(), m_record.schedule,
                               m_clock.now());
}

template <typename Traits>
bool EditorSession<Traits>::finishEarlyPayment(const EarlySettlement &settlement, double amount)
{
    // Paid off with no line left open, the record is finished; a line kept open for its late
    // interest is still to be collected. Principal left is to be scheduled with the plans and
    // line commands.
    if (!settleEarly(m_record.schedule, settlement, amount))
        m_planPanelVisible = true;
    else if (everyLineSettled(m_record.schedule))
        m_record.header.finishState = FinishState::Finished;
    // If this save fails, the schedule is already settled in memory, the mode stays Confirm and
    // m_saved is not set.
    if (!save())
        return false;
    // Reported as saved so the lists that opened the editor show the payment.
    m_saved = true;
    m_mode = EditorMode::Edit;
    return true;
}

template <typename Traits> void EditorSession<Traits>::addAttachment(const QString &path)
{
    change([&] {
        // A file that could not be stored only warns; the attachment list stays as it was.
        if (auto row = m_files.storeFile(path))
            m_record.attachments.add(*row);
        else
            m_prompts.warning(copyFailedMessage());
    });
}

template <typename Traits> void EditorSession<Traits>::importAttachments(const QString &folder)
{
    change([&] {
        // Every row the folder import returns is added, and an empty result adds nothing without a
        // message.
        for (Attachment &row : m_files.storeFolder(folder))
            m_record.attachments.add(std::move(row));
    });
}

template <typename Traits> void EditorSession<Traits>::removeAttachment(int index)
{
    change([&] {
        // An index outside the rows is ignored without asking the question.
        if (index < 0 || index >= int(m_record.attachments.rows().size()))
            return;
        if (m_prompts.question(removeAttachmentQuestion()))
            m_record.attachments.remove(index);
    });
}

template <typename Traits> QString EditorSession<Traits>::attachmentPath(int index) const
{
    // Unlike removeAttachment(), this does no range check; the index must name an existing row.
    return m_files.pathOf(m_record.attachments.rows().at(index));
}

template <typename Traits> void EditorSession<Traits>::close()
{
    // Saved rows are only updated by open() and save(), so files added since the last save count
    // as unreferenced here.
    m_files.removeUnreferenced();
}

template <typename Traits> void EditorSession<Traits>::announce(const Record &before)
{
    // The flag is cleared on every announcement, so a load or save is reported once.
    const bool changed = m_sessionChanged || !(m_record == before);
    m_sessionChanged = false;
    // Without a handler, changes are simply not reported.
    if (changed && m_changed)
        m_changed();
}

// The member templates are defined only in this file, so both sessions are instantiated here.
template class EditorSession<LoanSessionTraits>;
template class EditorSession<FinancingSessionTraits>;

} // namespace lend
