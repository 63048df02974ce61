// The financing editor without its widgets: the shared editor session for money the business
// borrows, plus what only financing has — the provider, payments confirmed strictly in order,
// and the early payment typed as free text. Its lines are never partly paid and carry no late
// interest; it asks about finishing before it checks the schedule.
#pragma once

#include "core/ledger/ratecheck.h"
#include "core/services/editorsession.h"

namespace lend {

class FinancingEditor : public EditorSession<FinancingSessionTraits>
{
public:
    FinancingEditor(FinancingStore &store, AttachmentFiles &files, const Clock &clock,
                    Prompts &prompts);

    // The provider and its contact fields; refused (false) in confirmation mode, on a read-only
    // record and once money was paid.
    bool pickProvider(qint64 providerId);

    // "支付确认(&E)" in confirmation mode confirms the earliest unconfirmed line first; "保存(&S)".
    bool confirmOrSave();
    // "提前支付": true when the payment was saved; the editor is then in edit mode.
    bool payEarly(const AskText &askAmount);

    // The nominal annual rate and the effective annual cost of the record as it stands.
    FinancingRates rates() const { return financingRates(m_record); }

private:
    bool confirmPayment();
};

} // namespace lend
