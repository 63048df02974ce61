// How one window opens another: the main window, the due lists and the calendar open editors,
// pickers and the settings windows only through this interface. The program's opener
// (ProgramWindowOpener, gui/mainwin) creates the real windows; window tests put a recording
// one in its place (tests/gui/support) that notes each call and answers as the test says.
//
// A window whose opener cannot open a kind (canOpen false) keeps the controls that would open
// it disabled, so a function of the opener is only ever called for a kind it can open.
#pragma once

#include <QString>

#include <optional>

namespace lend {

enum class WindowKind {
    LoanEditor,            // editLoan
    RepaymentConfirmation, // confirmRepayment
    FinancingEditor,       // editFinancing
    FinancingPayment,      // confirmFinancingPayment
    CustomerPicker,        // pickCustomer
    CustomerPickerForLoan, // pickCustomerForLoan
    ProviderPicker,        // pickProvider
    CustomerList,          // showCustomers
    ProviderList,          // showProviders
    Parameters,            // editParameters
    LoginPassword,         // changePassword
    Backup,                // backUp
    Restore,               // restore
    DataClearing,          // clearData
    Guide,                 // showGuide
    About,                 // showAbout
};

// A customer or provider picked from its list.
struct ChosenParty
{
    qint64 id = 0;
    QString name;
    bool operator==(const ChosenParty &) const = default;
};

class WindowOpener
{
public:
    // The id that asks an editor for a new record.
    static constexpr qint64 kNewRecord = -1;

    virtual ~WindowOpener();

    virtual bool canOpen(WindowKind kind) const = 0;

    // The editors and confirmations are modal; each returns true when the user saved
    // something, and the caller then runs its own list again.
    virtual bool editLoan(qint64 id) = 0;
    virtual bool confirmRepayment(qint64 loanId) = 0;
    virtual bool editFinancing(qint64 id) = 0;
    virtual bool confirmFinancingPayment(qint64 financingId) = 0;

    // The customer and provider lists in selection mode; nothing when the user picked none.
    // The loan editor's pick also lets the user add, edit and delete customers on the spot.
    virtual std::optional<ChosenParty> pickCustomer() = 0;
    virtual std::optional<ChosenParty> pickCustomerForLoan() = 0;
    virtual std::optional<ChosenParty> pickProvider() = 0;

    // The master-data lists in maintenance mode.
    virtual void showCustomers() = 0;
    virtual void showProviders() = 0;

    // The settings and maintenance windows of the toolbar. Restore and data clearing are
    // opened only after the caller's password gate has let them through.
    virtual void editParameters() = 0;
    virtual void changePassword() = 0;
    virtual void backUp() = 0;
    virtual void restore() = 0;
    virtual void clearData() = 0;

    virtual void showGuide() = 0;
    virtual void showAbout() = 0;
};

} // namespace lend
