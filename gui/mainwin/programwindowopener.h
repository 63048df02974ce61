// The program's window opener: opens the windows that are part of the program, modally over
// the main window: the loan editor and the financing editor in their two modes each, the
// settings and maintenance windows (parameters, password, backup, restore, data clearing), the
// customer list in its three modes, the provider window in its two, the guide and About. Every
// kind of window exists, so canOpen answers true for each.
#pragma once

#include "gui/services/windowopener.h"
#include "gui/services/windowservices.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace lend {

class Database;

class ProgramWindowOpener final : public WindowOpener
{
public:
    explicit ProgramWindowOpener(const WindowServices &services);

    // The window the dialogs belong to: the main window, once it exists.
    void setParentWindow(QWidget *window) { m_parent = window; }
    // What the settings windows need of the program that owns the parameters and the
    // connection (the start sequence, set by apps/lendmain). Without them the parameters are
    // not read again and a restore closes nothing.
    struct ProgramHooks
    {
        // Reads the parameters again and asks for the login password when one is set; false
        // after a wrong entry, which ends the program.
        std::function<bool()> reloadParameters;
        // Reads the parameters again without asking (after a password change).
        std::function<void()> refreshParameters;
        // Closes the shared connection before a restore replaces its file.
        std::function<void()> closeConnection;
    };
    void setProgramHooks(ProgramHooks hooks) { m_hooks = std::move(hooks); }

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
    // The database's key, from the settings file.
    static QString databaseKey();
    // The shared connection; null after "读取数据库发生错误！" when the data folder did not open.
    Database *databaseOrWarning() const;

    const WindowServices &m_services;
    QPointer<QWidget> m_parent;
    ProgramHooks m_hooks;
};

} // namespace lend
