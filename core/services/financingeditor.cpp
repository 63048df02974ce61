#include "core/services/financingeditor.h"

#include "core/ledger/scheduletools.h"

namespace lend {

FinancingEditor::FinancingEditor(FinancingStore &store, AttachmentFiles &files, const Clock &clock,
                                 EditorPrompts &prompts)
    : m_store(store), m_files(files), m_clock(clock), m_prompts(prompts)
{
}

bool FinancingEditor::open(qint64 id, Mode mode)
{
    m_mode = mode;
    m_planPanelVisible = mode == Mode::Edit;
    if (!loadOrStartRecord(m_store, id, m_record, m_isNew, m_prompts))
        return false;
    m_readOnly = m_record.header.finishState == FinishState::Finished;
    m_files.setSavedRows(m_record.attachments);
    return true;
}

QString FinancingEditor::caption() const
{
    return m_isNew ? QStringLiteral("新增贷款信息") : QStringLiteral("查看/修改贷款信息");
}

bool FinancingEditor::headerFrozen() const
{
    return lend::headerFrozen(LedgerKind::Financing, m_record.schedule);
}

int FinancingEditor::initialRow() const
{
    return m_mode == Mode::Confirm ? paymentTargetIndex(m_record.schedule) : (schedule().isEmpty() ? -1 : 0);
}

void FinancingEditor::pickProvider(qint64 providerId)
{
    const PartyContact c = m_store.provider(providerId);
    FinancingHeader &h = m_record.header;
    h.clientId = providerId;
    h.clientName = c.name;
    h.linkName = c.linkName;
    h.tel = c.tel;
    h.mobileCode = c.mobile;
    h.address = c.address;
    h.bankNo = c.bankNo;
}

void FinancingEditor::extendEnd(Date end)
{
    if (end > m_record.header.endDate.date())
        m_record.header.endDate = DateTime(end);
}

void FinancingEditor::runPlan(FinancingPlan plan, const AskScheduleParams &ask)
{
    const PlanTerms terms = m_record.header.terms();
    if (auto refusal = financingPlanRefusal(plan, terms)) {
        m_prompts.message(*refusal);
        return;
    }
    std::optional<ScheduleParams> chosen = financingPlanParams(plan, terms);
    if (chosen) {
        chosen = ask(*chosen);
        if (!chosen)
            return;
    }
    extendEnd(applyFinancingPlan(plan, terms, m_record.schedule, chosen));
}

void FinancingEditor::addLine(const AskAgreementLine &ask)
{
    extendEnd(addLineStep(LedgerKind::Financing, m_record.header.terms(), m_record.schedule, m_record.header.endDate.date(), ask));
}

void FinancingEditor::editLastLine(const AskAgreementLine &ask)
{
    extendEnd(editLastLineStep(LedgerKind::Financing, m_record.header.terms(), m_record.schedule,
                               m_record.header.endDate.date(), ask, m_prompts));
}

void FinancingEditor::deleteLastLine()
{
    deleteLastLineStep(LedgerKind::Financing, m_record.schedule, m_prompts);
}

void FinancingEditor::clearOpenLines()
{
    if (m_prompts.confirm(clearOpenLinesQuestion(LedgerKind::Financing)))
        lend::clearOpenLines(m_record.schedule);
}

bool FinancingEditor::confirmOrSave()
{
    if (m_readOnly)
        return false;
    if (m_mode == Mode::Confirm) {
        const int target = paymentTargetIndex(m_record.schedule);
        if (target < 0) {
            m_prompts.message(noPaymentTargetMessage());
            return false;
        }
        AgreementLine &line = m_record.schedule.at(target);
        if (!m_prompts.confirm(paymentQuestion(line)))
            return false;
        confirmPayment(line);
    }
    return saveSteps();
}

// The financing editor asks about finishing before it checks the schedule.
bool FinancingEditor::saveSteps()
{
    if (everyLineSettled(m_record.schedule)) {
        if (!m_prompts.confirm(finishQuestion(LedgerKind::Financing)))
            return false;
        m_record.header.finishState = FinishState::Finished;
    }
    if (auto problem = scheduleRefusal(LedgerKind::Financing, m_record.schedule)) {
        m_prompts.message(*problem);
        return false;
    }
    if (!save())
        return false;
    m_saved = true;
    return true;
}

bool FinancingEditor::save()
{
    FinancingHeader &h = m_record.header;
    if (auto refusal = saveRefusal(LedgerKind::Financing, m_record.schedule, h.clientId)) {
        m_prompts.message(*refusal);
        return false;
    }
    try {
        if (auto refusal = m_store.billIdRefusal(h.billId, h.id)) {
            m_prompts.message(*refusal);
            return false;
        }
        h.totalRepaid = totals().repaidPrincipal;
        m_store.save(m_record);
    } catch (const StoreError &error) {
        m_prompts.message(saveErrorMessage(error.message()));
        return false;
    }
    m_isNew = false;
    m_files.setSavedRows(m_record.attachments);
    return true;
}

bool FinancingEditor::payEarly(const AskText &askAmount)
{
    if (m_mode != Mode::Confirm || m_readOnly)
        return false;
    if (!m_prompts.confirm(earlyRepaymentQuestion(LedgerKind::Financing)))
        return false;
    const EarlySettlement settlement =
        beginEarlyRepayment(LedgerKind::Financing, m_record.header.terms(), m_record.schedule, m_clock.now());
    const std::optional<QString> answer = askAmount(settlement.promptTitle(), settlement.prompt());
    const std::optional<double> amount = answer ? parseEarlyAmount(*answer) : std::nullopt;
    if (!amount) {
        m_prompts.message(badEarlyAmountMessage());
        return false;
    }
    if (auto refusal = earlyAmountRefusal(settlement, *amount)) {
        m_prompts.message(*refusal);
        return false;
    }
    if (!m_prompts.confirm(earlyConfirmQuestion(LedgerKind::Financing, *answer)))
        return false;
    // Paid off, the record is finished; otherwise the rest is to be scheduled with the plans
    // and line commands.
    if (settleEarly(m_record.schedule, settlement, *amount))
        m_record.header.finishState = FinishState::Finished;
    else
        m_planPanelVisible = true;
    if (!save())
        return false;
    // Reported as saved so the lists that opened the editor show the payment.
    m_saved = true;
    m_mode = Mode::Edit;
    return true;
}

void FinancingEditor::addAttachment(const QString &path)
{
    lend::addAttachment(m_files, m_record.attachments, m_prompts, path);
}

void FinancingEditor::importAttachments(const QString &folder)
{
    lend::importAttachments(m_files, m_record.attachments, folder);
}

void FinancingEditor::removeAttachment(int index)
{
    lend::removeAttachment(m_record.attachments, m_prompts, index);
}

QString FinancingEditor::attachmentPath(int index) const
{
    return m_files.pathOf(m_record.attachments.rows().at(index));
}

void FinancingEditor::close()
{
    m_files.removeUnreferenced();
}

} // namespace lend
