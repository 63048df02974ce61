// The program's window opener: opens the windows that are part of the program, modally over
// the main window. Today these are the guide, About, and the loan editor in its two modes
// (LoanEditor, RepaymentConfirmation). The other kinds are filled in as their windows are built:
//   FinancingEditor, FinancingPayment  the financing editor and its payment confirmation
//   CustomerPicker, CustomerPickerForLoan, CustomerList
//                                      the customer list, in its two selection modes and maintenance mode
//   ProviderPicker, ProviderList       the provider window, in selection and maintenance mode
//   Parameters                         the parameter window; the parameters are reloaded after it
//   LoginPassword                      the password window
//   Backup, Restore                    backup and restore
//   DataClearing                       the rebuild window
// Until then canOpen answers false for them, so every control that would open one stays
// disabled and their functions are never reached; should one be called all the same, the
// program stops with a fatal message instead of pretending that a window opened.
#pragma once

#include "gui/services/windowopener.h"
#include "gui/services/windowservices.h"

#include <QPointer>
#include <QWidget>

namespace lend {

class ProgramWindowOpener final : public WindowOpener
{
public:
    explicit ProgramWindowOpener(const WindowServices &services);

    // The window the dialogs belong to: the main window, once it exists.
    void setParentWindow(QWidget *window) { m_parent = window; }

    bool canOpen(WindowKind kind) const override;

    bool editLoan(qint64 id) override;
    bool confirmRepayment(qint64 loanId) override;
    bool editFinancing(qint64 id) override;
    bool confirmFinancingPayment(qint64 financingId) override;
    std::optional<ChosenParty> pickCustomer() override;
    std::optional<ChosenParty> pickCustomerForLoan() override;
    std::optional<ChosenParty> pickProvider() override;
    void showCustomers() override;
    void showProviders() override;
    void editParameters() override;
    void changePassword() override;
    void backUp() override;
    void restore() override;
    void clearData() override;
    void showGuide() override;
    void showAbout() override;

private:
    [[noreturn]] static void notBuilt(WindowKind kind);

    const WindowServices &m_services;
    QPointer<QWidget> m_parent;
};

} // namespace lend
