// The window opener of window tests: notes every window asked for, in order, and plays the
// window's part as the test says (a handler per kind that may change the book and tells
// whether the user saved). Every kind can be opened unless the test takes it away.
#pragma once

#include "gui/services/windowopener.h"

#include <QList>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace lend::test {

class RecordingWindowOpener : public WindowOpener
{
public:
    struct Call
    {
        WindowKind kind;
        std::optional<qint64> id =
            std::nullopt; // the record an editor or confirmation was opened on
        bool operator==(const Call &) const = default;
    };

    void setUnavailable(WindowKind kind) { m_unavailable.insert(kind); }
    // What the window does while it is open; its result is the "saved" of an editor. Without
    // a handler the window is closed without saving.
    void onOpen(WindowKind kind, std::function<bool(std::optional<qint64> id)> handler);
    // The next pick of a customer or provider; nothing means the user picked none.
    void answerPick(std::optional<ChosenParty> chosen) { m_pick = std::move(chosen); }

    const QList<Call> &calls() const { return m_calls; }
    qsizetype count(WindowKind kind) const;

    bool canOpen(WindowKind kind) const override { return !m_unavailable.contains(kind); }
    bool editLoan(qint64 id) override { return open(WindowKind::LoanEditor, id); }
    bool confirmRepayment(qint64 loanId) override
    {
        return open(WindowKind::RepaymentConfirmation, loanId);
    }
    bool editFinancing(qint64 id) override { return open(WindowKind::FinancingEditor, id); }
    bool confirmFinancingPayment(qint64 id) override
    {
        return open(WindowKind::FinancingPayment, id);
    }
    std::optional<ChosenParty> pickCustomer() override { return pick(WindowKind::CustomerPicker); }
    std::optional<ChosenParty> pickCustomerForLoan() override
    {
        return pick(WindowKind::CustomerPickerForLoan);
    }
    std::optional<ChosenParty> pickProvider() override { return pick(WindowKind::ProviderPicker); }
    void showCustomers() override { open(WindowKind::CustomerList); }
    void showProviders() override { open(WindowKind::ProviderList); }
    void editParameters() override { open(WindowKind::Parameters); }
    void changePassword() override { open(WindowKind::LoginPassword); }
    void backUp() override { open(WindowKind::Backup); }
    void restore() override { open(WindowKind::Restore); }
    void clearData() override { open(WindowKind::DataClearing); }
    void showGuide() override { open(WindowKind::Guide); }
    void showAbout() override { open(WindowKind::About); }

private:
    bool open(WindowKind kind, std::optional<qint64> id = std::nullopt);
    std::optional<ChosenParty> pick(WindowKind kind);

    std::set<WindowKind> m_unavailable;
    std::map<WindowKind, std::function<bool(std::optional<qint64>)>> m_handlers;
    std::optional<ChosenParty> m_pick;
    QList<Call> m_calls;
};

} // namespace lend::test
