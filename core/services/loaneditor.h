// The loan editor without its widgets: the shared editor session plus what only a loan has —
// the customer, the loan's descriptive fields, tiered interest with its notice, repayments
// confirmed in full or in part, adjusting a line's interest, clearing that keeps lines with late
// interest, and the early repayment asked with an amount box.
#pragma once

#include "core/ledger/ratecheck.h"
#include "core/services/editorsession.h"

#include <optional>

namespace lend {

class LoanEditor : public EditorSession<LoanSessionTraits>
{
public:
    LoanEditor(LoanStore &store, AttachmentFiles &files, const Clock &clock, Prompts &prompts);

    // The customer and its contact fields; refused (false) in confirmation mode, on a read-only
    // record and once money came in.
    bool pickCustomer(qint64 customerId);
    // Turning tiered interest on shows its notice; the choice stays.
    bool setTieredInterest(bool on);
    bool setPurpose(const QString &purpose);
    bool setIndustry(const QString &industry);
    bool setClientType(const QString &clientType);
    bool setCreditForm(const QString &creditForm);
    bool setCollateral(const QString &collateral);

    // "调整应还利息" on the line at `row`.
    void adjustInterest(int row, const AskDecimal &ask);
    // "清除所有未归还约定（不包含有延期利息的约定）".
    void clearOpenLinesKeepingLateInterest();

    // The save button: in confirmation mode it confirms the next repayment first. True when the
    // loan was saved (the window closes).
    bool confirmOrSave(const AskRepayment &askRepayment);
    // "提前还贷": true when the payment was saved; the editor is then in edit mode.
    bool repayEarly(const AskDecimal &askAmount);

    // The legal rate check of the record as it stands: nominal and effective annual rate and
    // the cap of its start day, from the data folder's LPR history (read once per editor; a
    // history that cannot be read leaves the cap unknown).
    RateCheck rateCheck() const;

    // Principal the saved schedule leaves to no line (yuan, 0 when covered): after an early
    // repayment that paid part of the principal, until the rest is scheduled and saved.
    double unscheduledPrincipal() const;
    // Closing the window: with principal left unscheduled, asks whether to leave it so (the
    // loan list flags such loans). True when the window may close.
    bool mayCloseUnscheduled();

private:
    bool confirmRepayment(const AskRepayment &ask);

    mutable std::optional<LprHistory> m_lprHistory;
};

// The question of mayCloseUnscheduled() for `principal` yuan left unscheduled.
QString unscheduledCloseQuestion(double principal);

QString tieredNotice();

} // namespace lend
