/*
 * Implements the financing-only actions on the shared editor session. Choosing the provider copies
 * its contact into the header, and saving in confirmation mode first confirms one payment line. An
 * early payment parses a typed amount before handing it back to the session.
 */
#include "core/services/financingeditor.h"

namespace lend {

FinancingEditor::FinancingEditor(FinancingStore &store, AttachmentFiles &files, const Clock &clock,
                                 Prompts &prompts)
    : EditorSession(store, files, clock, prompts)
{
}

bool FinancingEditor::pickProvider(qint64 providerId)
{
    // Checked before change(), so a refused pick never edits the record; change()'s own result is
    // ignored and an allowed pick reports true.
    if (!canPickParty())
        return false;
    change([&] {
        const PartyContact c = m_store.provider(providerId);
        FinancingHeader &h = m_record.header;
        h.clientId = providerId;
        h.clientName = c.name;
        h.linkName = c.linkName;
        h.tel = c.tel;
        h.mobileCode = c.mobile;
        h.address = c.address;
        h.bankNo = c.bankNo;
    });
    return true;
}

bool FinancingEditor::confirmOrSave()
{
    if (!canSave())
        return false;
    return change([&] {
        // A declined or impossible confirmation returns before saveSteps(), so nothing is saved;
        // outside confirmation mode only the save runs.
        if (mode() == EditorMode::Confirm && !confirmPayment())
            return false;
        return saveSteps();
    });
}

bool FinancingEditor::confirmPayment()
{
    // A negative index means no line may be confirmed; otherwise only a yes to the question about
    // that one line marks it paid.
    const int target = paymentTargetIndex(m_record.schedule);
    if (target < 0) {
        m_prompts.warning(noPaymentTargetMessage());
        return false;
    }
    AgreementLine &line = m_record.schedule.at(target);
    if (!m_prompts.question(paymentQuestion(line)))
        return false;
    lend::confirmPayment(line);
    return true;
}

bool FinancingEditor::payEarly(const AskText &askAmount)
{
    return change([&] {
        const std::optional<EarlySettlement> settlement = beginEarlyPayment();
        if (!settlement)
            return false;
        const std::optional<QString> answer =
            askAmount(settlement->promptTitle(), settlement->prompt());
        // A cancelled box and text that does not parse end in the same warning; the confirm
        // question echoes the typed text, not the parsed number.
        const std::optional<double> amount = answer ? parseEarlyAmount(*answer) : std::nullopt;
        if (!amount) {
            m_prompts.warning(badEarlyAmountMessage());
            return false;
        }
        if (auto refusal = earlyAmountRefusal(*settlement, *amount)) {
            m_prompts.warning(*refusal);
            return false;
        }
        if (!m_prompts.question(earlyConfirmQuestion(LedgerKind::Financing, *answer)))
            return false;
        return finishEarlyPayment(*settlement, *amount);
    });
}

} // namespace lend
