#include "core/services/loaneditor.h"

#include "core/common/money.h"
#include "core/ledger/planerror.h"
#include "core/ledger/scheduletools.h"

namespace lend {

QString tieredNotice()
{
    return QStringLiteral("注意：您选择了分段计息！\r则：\r4-5万按5万计息，1万以下不再分，统一按1万计。\r"
                          "40-50万按50万计息，10万以下不再分，统一按10万计。\r"
                          "400-500万按500万计息，100万以下不再分，统一按100万计。\r其他金额类推！");
}

LoanEditor::LoanEditor(LoanStore &store, AttachmentFiles &files, const Clock &clock, EditorPrompts &prompts)
    : m_store(store), m_files(files), m_clock(clock), m_prompts(prompts)
{
}

bool LoanEditor::open(qint64 id, Mode mode)
{
    m_mode = mode;
    m_planPanelVisible = mode == Mode::Edit;
    if (!loadOrStartRecord(m_store, id, m_record, m_isNew, m_prompts))
        return false;
    m_readOnly = m_record.header.finishState == FinishState::Finished;
    m_files.setSavedRows(m_record.attachments);
    return true;
}

QString LoanEditor::caption() const
{
    return m_isNew ? QStringLiteral("新增贷款信息") : QStringLiteral("查看/修改贷款信息");
}

bool LoanEditor::headerFrozen() const
{
    return lend::headerFrozen(LedgerKind::Loan, m_record.schedule);
}

int LoanEditor::initialRow() const
{
    return m_mode == Mode::Confirm ? repaymentTargetIndex(m_record.schedule) : (schedule().isEmpty() ? -1 : 0);
}

void LoanEditor::pickCustomer(qint64 customerId)
{
    const PartyContact c = m_store.customer(customerId);
    LoanHeader &h = m_record.header;
    h.clientId = customerId;
    h.clientName = c.name;
    h.linkName = c.linkName;
    h.tel = c.tel;
    h.mobile = c.mobile;
    h.address = c.address;
    h.idNumber = c.idNumber;
}

void LoanEditor::setTiered(bool on)
{
    m_record.header.tieredInterest = on ? 1 : 0;
    if (on)
        m_prompts.message(tieredNotice());
}

void LoanEditor::extendEnd(Date end)
{
    if (end > m_record.header.endDate.date())
        m_record.header.endDate = DateTime(end);
}

void LoanEditor::runPlan(LoanPlan plan, const AskScheduleParams &ask)
{
    const PlanTerms terms = m_record.header.terms();
    if (auto refusal = loanPlanRefusal(plan, terms, m_record.schedule)) {
        m_prompts.message(*refusal);
        return;
    }
    std::optional<ScheduleParams> chosen = loanPlanParams(plan, terms, m_record.schedule);
    if (chosen) {
        chosen = ask(*chosen);
        if (!chosen)
            return;
    }
    try {
        extendEnd(applyLoanPlan(plan, terms, m_record.schedule, chosen));
    } catch (const PlanError &error) {
        m_prompts.message(error.message());
    }
}

void LoanEditor::addLine(const AskAgreementLine &ask)
{
    extendEnd(addLineStep(LedgerKind::Loan, m_record.header.terms(), m_record.schedule, m_record.header.endDate.date(), ask));
}

void LoanEditor::editLastLine(const AskAgreementLine &ask)
{
    extendEnd(editLastLineStep(LedgerKind::Loan, m_record.header.terms(), m_record.schedule,
                               m_record.header.endDate.date(), ask, m_prompts));
}

void LoanEditor::deleteLastLine()
{
    deleteLastLineStep(LedgerKind::Loan, m_record.schedule, m_prompts);
}

void LoanEditor::adjustInterest(int row, const AskDecimal &ask)
{
    if (auto refusal = adjustInterestRefusal(m_record.schedule, row)) {
        m_prompts.message(*refusal);
        return;
    }
    AgreementLine &line = m_record.schedule.at(row);
    if (const auto value = ask(adjustInterestPrompt(), line.interestDue))
        lend::adjustInterest(line, *value);
}

void LoanEditor::clearOpenLines()
{
    if (m_prompts.confirm(clearOpenLinesQuestion(LedgerKind::Loan)))
        lend::clearOpenLines(m_record.schedule);
}

void LoanEditor::clearOpenLinesKeepingLateInterest()
{
    if (m_prompts.confirm(clearOpenLinesKeepingLateInterestQuestion()))
        lend::clearOpenLinesKeepingLateInterest(m_record.schedule);
}

bool LoanEditor::confirmOrSave(const AskRepayment &askRepayment)
{
    if (m_readOnly)
        return false;
    if (m_mode == Mode::Confirm)
        return confirmRepayment(askRepayment);
    return saveSteps();
}

bool LoanEditor::confirmRepayment(const AskRepayment &ask)
{
    Schedule &schedule = m_record.schedule;
    if (schedule.isEmpty())
        return false;
    const int target = repaymentTargetIndex(schedule);
    if (target < 0) {
        m_prompts.message(noRepaymentTargetMessage());
        return false;
    }
    AgreementLine &line = schedule.at(target);
    const auto answer = ask(line, repaymentDueTotal(line));
    if (!answer)
        return false;
    if (answer->mode == RepayInFull) {
        if (!m_prompts.confirm(fullRepaymentQuestion(line)))
            return false;
        confirmFullRepayment(line);
    } else {
        if (!m_prompts.confirm(partRepaymentQuestion()))
            return false;
        confirmPartRepayment(line, answer->amount);
    }
    return saveSteps();
}

bool LoanEditor::saveSteps()
{
    if (auto problem = scheduleRefusal(LedgerKind::Loan, m_record.schedule)) {
        m_prompts.message(*problem);
        return false;
    }
    if (everyLineSettled(m_record.schedule)) {
        if (!m_prompts.confirm(finishQuestion(LedgerKind::Loan)))
            return false;
        m_record.header.finishState = FinishState::Finished;
    }
    if (!save())
        return false;
    m_saved = true;
    return true;
}

bool LoanEditor::save()
{
    LoanHeader &h = m_record.header;
    if (auto refusal = saveRefusal(LedgerKind::Loan, m_record.schedule, h.clientId)) {
        m_prompts.message(*refusal);
        return false;
    }
    try {
        if (auto refusal = m_store.billIdRefusal(h.billId, h.id)) {
            m_prompts.message(*refusal);
            return false;
        }
        const LoanTotals totals = loanTotals(m_record.schedule);
        h.totalDue = totals.due;
        h.totalRepaid = totals.repaid;
        m_store.save(m_record);
    } catch (const StoreError &error) {
        m_prompts.message(saveErrorMessage(error.message()));
        return false;
    }
    m_isNew = false;
    m_files.setSavedRows(m_record.attachments);
    return true;
}

bool LoanEditor::repayEarly(const AskDecimal &askAmount)
{
    if (m_mode != Mode::Confirm || m_readOnly)
        return false;
    if (!m_prompts.confirm(earlyRepaymentQuestion(LedgerKind::Loan)))
        return false;
    const EarlySettlement settlement =
        beginEarlyRepayment(LedgerKind::Loan, m_record.header.terms(), m_record.schedule, m_clock.now());
    const auto amount = askAmount(settlement.prompt(), 0);
    if (!amount)
        return false;
    if (auto refusal = earlyAmountRefusal(settlement, *amount)) {
        m_prompts.message(*refusal);
        return false;
    }
    if (!m_prompts.confirm(earlyConfirmQuestion(LedgerKind::Loan, formatAmount(*amount))))
        return false;
    // Paid off, the record is finished; otherwise the rest is to be scheduled with the plans
    // and line commands.
    if (settleEarly(m_record.schedule, settlement, *amount))
        m_record.header.finishState = FinishState::Finished;
    else
        m_planPanelVisible = true;
    if (!save())
        return false;
    m_saved = true;
    m_mode = Mode::Edit;
    return true;
}

void LoanEditor::addAttachment(const QString &path)
{
    lend::addAttachment(m_files, m_record.attachments, m_prompts, path);
}

void LoanEditor::importAttachments(const QString &folder)
{
    lend::importAttachments(m_files, m_record.attachments, folder);
}

void LoanEditor::removeAttachment(int index)
{
    lend::removeAttachment(m_record.attachments, m_prompts, index);
}

QString LoanEditor::attachmentPath(int index) const
{
    return m_files.pathOf(m_record.attachments.rows().at(index));
}

void LoanEditor::close()
{
    m_files.removeUnreferenced();
}

} // namespace lend
