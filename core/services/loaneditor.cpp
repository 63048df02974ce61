/*
 * Implements the loan-only actions on the shared editor session. Header fields go through
 * setHeaderField, record edits run as lambdas inside change(), and each step that books or clears
 * money asks a question first and stops on a no. In confirmation mode saving first books one
 * repayment, in full or in part. The LPR history for the rate check is read lazily and then kept.
 */
#include "core/services/loaneditor.h"

#include "core/common/money.h"
#include "core/ledger/scheduletools.h"
#include "core/store/storeerror.h"

namespace lend {

QString tieredNotice()
{
    return QStringLiteral(
        "注意：您选择了分段计息！\r则：\r4-5万按5万计息，1万以下不再分，统一按1万计。\r"
        "40-50万按50万计息，10万以下不再分，统一按10万计。\r"
        "400-500万按500万计息，100万以下不再分，统一按100万计。\r其他金额类推！");
}

LoanEditor::LoanEditor(LoanStore &store, AttachmentFiles &files, const Clock &clock,
                       Prompts &prompts)
    : EditorSession(store, files, clock, prompts)
{
}

bool LoanEditor::pickCustomer(qint64 customerId)
{
    // Checked before change(), so a refusal never edits the record; change()'s result is ignored
    // and an allowed pick reports true.
    if (!canPickParty())
        return false;
    change([&] {
        const PartyContact c = m_store.customer(customerId);
        LoanHeader &h = m_record.header;
        h.clientId = customerId;
        h.clientName = c.name;
        h.linkName = c.linkName;
        h.tel = c.tel;
        h.mobile = c.mobile;
        h.address = c.address;
        h.idNumber = c.idNumber;
    });
    return true;
}

bool LoanEditor::setTieredInterest(bool on)
{
    // Taken before the field changes, so the notice appears only on a switch from off to on that
    // setHeaderField accepts; setting it on while already on shows nothing.
    const bool turnedOn = on && !m_record.header.tieredInterest;
    if (!setHeaderField(&LoanHeader::tieredInterest, on))
        return false;
    if (turnedOn)
        m_prompts.information(tieredNotice());
    return true;
}

bool LoanEditor::setPurpose(const QString &purpose)
{
    return setHeaderField(&LoanHeader::purpose, purpose);
}

bool LoanEditor::setIndustry(const QString &industry)
{
    return setHeaderField(&LoanHeader::industry, industry);
}

bool LoanEditor::setClientType(const QString &clientType)
{
    return setHeaderField(&LoanHeader::clientType, clientType);
}

bool LoanEditor::setCreditForm(const QString &creditForm)
{
    return setHeaderField(&LoanHeader::creditForm, creditForm);
}

bool LoanEditor::setCollateral(const QString &collateral)
{
    return setHeaderField(&LoanHeader::collateral, collateral);
}

void LoanEditor::adjustInterest(int row, const AskDecimal &ask)
{
    change([&] {
        // A refused row shows its reason and leaves the line untouched; a cancelled box or an
        // amount that does not fit kAmountMask also returns without editing.
        if (auto refusal = adjustInterestRefusal(m_record.schedule, row)) {
            m_prompts.warning(*refusal);
            return;
        }
        AgreementLine &line = m_record.schedule.at(row);
        // The box starts at the line's current interest due.
        const auto value = ask(adjustInterestPrompt(), line.interestDue);
        if (!value)
            return;
        if (!fitsMask(*value, kAmountMask)) {
            m_prompts.warning(badAmountMessage());
            return;
        }
        lend::adjustInterest(line, *value);
    });
}

void LoanEditor::clearOpenLinesKeepingLateInterest()
{
    change([&] {
        if (m_prompts.question(clearOpenLinesKeepingLateInterestQuestion()))
            lend::clearOpenLinesKeepingLateInterest(m_record.schedule);
    });
}

bool LoanEditor::confirmOrSave(const AskRepayment &askRepayment)
{
    if (!canSave())
        return false;
    return change([&] {
        // In confirmation mode saveSteps() runs inside confirmRepayment, and only after a
        // repayment was confirmed.
        return mode() == EditorMode::Confirm ? confirmRepayment(askRepayment) : saveSteps();
    });
}

bool LoanEditor::confirmRepayment(const AskRepayment &ask)
{
    Schedule &schedule = m_record.schedule;
    // An empty schedule returns false without a warning, unlike a schedule that has no line to
    // repay.
    if (schedule.isEmpty())
        return false;
    const int target = repaymentTargetIndex(schedule);
    if (target < 0) {
        m_prompts.warning(noRepaymentTargetMessage());
        return false;
    }
    AgreementLine &line = schedule.at(target);
    const auto answer = ask(line, repaymentDueTotal(line));
    if (!answer)
        return false;
    // Repayments are checked against kLoanAmountMask, not the kAmountMask used when adjusting
    // interest.
    if (!fitsMask(answer->amount, kLoanAmountMask)) {
        m_prompts.warning(badAmountMessage());
        return false;
    }
    // The typed amount is passed on only for a partial repayment, which is booked for any mode
    // other than RepayInFull; a full repayment books the line without it.
    if (answer->mode == RepayInFull) {
        if (!m_prompts.question(fullRepaymentQuestion(line)))
            return false;
        confirmFullRepayment(line);
    } else {
        if (!m_prompts.question(partRepaymentQuestion()))
            return false;
        confirmPartRepayment(line, answer->amount);
    }
    return saveSteps();
}

bool LoanEditor::repayEarly(const AskDecimal &askAmount)
{
    return change([&] {
        const std::optional<EarlySettlement> settlement = beginEarlyPayment();
        if (!settlement)
            return false;
        // The box starts at 0, and the confirm question shows the amount through formatAmount, so
        // the user sees the number as it will be booked.
        const auto amount = askAmount(settlement->prompt(), 0);
        if (!amount)
            return false;
        if (auto refusal = earlyAmountRefusal(*settlement, *amount)) {
            m_prompts.warning(*refusal);
            return false;
        }
        if (!m_prompts.question(earlyConfirmQuestion(LedgerKind::Loan, formatAmount(*amount))))
            return false;
        return finishEarlyPayment(*settlement, *amount);
    });
}

RateCheck LoanEditor::rateCheck() const
{
    // m_lprHistory is mutable so this const method can fill it once; a failed read is kept as an
    // empty history, so the store is not asked again by this editor.
    if (!m_lprHistory) {
        // Without its history the check still gives both rates; only the cap stays unknown.
        try {
            m_lprHistory = m_store.lprHistory();
        } catch (const StoreError &) {
            m_lprHistory = LprHistory();
        }
    }
    return checkLoanRate(m_record, *m_lprHistory);
}

double LoanEditor::unscheduledPrincipal() const
{
    // Measured on the saved record, not the one being edited, so unsaved scheduling does not
    // change the answer.
    const Schedule &saved = savedRecord().schedule;
    if (saved.isEmpty())
        return 0;
    const double left = saved.last().principalAfter();
    // A remainder below one cent, such as 0.004, counts as covered.
    return left < 0.01 ? 0 : left;
}

bool LoanEditor::mayCloseUnscheduled()
{
    const double left = unscheduledPrincipal();
    // With nothing left the window closes without a question; otherwise the user's answer decides.
    return left == 0 || m_prompts.question(unscheduledCloseQuestion(left));
}

QString unscheduledCloseQuestion(double principal)
{
    return QStringLiteral("还有剩余本金：") + formatAmount(principal) +
           QStringLiteral(" 元未指定归还约定！\r关闭后该贷款在贷款列表中标记为本金待约定，"
                          "确认暂不约定就关闭吗？");
}

} // namespace lend
