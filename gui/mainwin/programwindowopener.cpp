/*
 * Opens each program window on behalf of the pages and the main window, modally over the parent
 * window the program sets. Editing and picking go to free functions with the shared services; the
 * editors also receive this opener. The settings and maintenance windows first check for the
 * shared connection and warn when it is missing. Afterwards they call the program hooks to read
 * the parameters again, or to close the connection before a restore, and skip any hook left empty.
 */
#include "gui/mainwin/programwindowopener.h"

#include "core/common/appsettings.h"
#include "core/store/runtimevalues.h"
#include "gui/editors/financingeditorwindow.h"
#include "gui/editors/loaneditorwindow.h"
#include "gui/masterdata/customerlistdialog.h"
#include "gui/masterdata/providerdialog.h"
#include "gui/services/prompter.h"
#include "gui/settings/aboutdialog.h"
#include "gui/settings/dataclearingdialog.h"
#include "gui/settings/guidedialog.h"
#include "gui/settings/loginpassworddialog.h"
#include "gui/settings/maintenancecommands.h"
#include "gui/settings/parametersdialog.h"

#include <QCoreApplication>

namespace lend {

// Only the services are kept. The parent and hooks are set afterwards through their setters, and
// until then the dialogs open with no parent.
ProgramWindowOpener::ProgramWindowOpener(const WindowServices &services) : m_services(services) {}

bool ProgramWindowOpener::canOpen(WindowKind kind) const
{
    // Any kind not listed in this switch falls through to false.
    switch (kind) {
    case WindowKind::LoanEditor:
    case WindowKind::RepaymentConfirmation:
    case WindowKind::Parameters:
    case WindowKind::LoginPassword:
    case WindowKind::Backup:
    case WindowKind::Restore:
    case WindowKind::DataClearing:
    case WindowKind::Guide:
    case WindowKind::About:
    case WindowKind::CustomerPicker:
    case WindowKind::CustomerPickerForLoan:
    case WindowKind::ProviderPicker:
    case WindowKind::CustomerList:
    case WindowKind::ProviderList:
    case WindowKind::FinancingEditor:
    case WindowKind::FinancingPayment:
        return true;
    }
    return false;
}

QString ProgramWindowOpener::databaseKey()
{
    return AppSettings::databaseKey();
}

Database *ProgramWindowOpener::databaseOrWarning() const
{
    // The warning appears on every call while there is no connection, and callers still have to
    // test the null result.
    if (!m_services.database)
        m_services.prompter.warning(QStringLiteral("读取数据库发生错误！"));
    return m_services.database;
}

bool ProgramWindowOpener::editLoan(qint64 id)
{
    // The opener passes itself along with the services and its current parent.
    return lend::editLoan(m_services, *this, id, m_parent);
}

bool ProgramWindowOpener::confirmRepayment(qint64 loanId)
{
    return confirmLoanRepayment(m_services, *this, loanId, m_parent);
}

bool ProgramWindowOpener::editFinancing(qint64 id)
{
    return lend::editFinancing(m_services, *this, id, m_parent);
}

bool ProgramWindowOpener::confirmFinancingPayment(qint64 financingId)
{
    return lend::confirmFinancingPayment(m_services, *this, financingId, m_parent);
}

std::optional<ChosenParty> ProgramWindowOpener::pickCustomer()
{
    // Both customer picks use the same list window and differ only in its mode.
    return lend::pickCustomer(m_services, m_parent, CustomerListMode::Pick);
}

std::optional<ChosenParty> ProgramWindowOpener::pickCustomerForLoan()
{
    return lend::pickCustomer(m_services, m_parent, CustomerListMode::PickForLoan);
}

std::optional<ChosenParty> ProgramWindowOpener::pickProvider()
{
    return lend::pickProvider(m_services, m_parent);
}

void ProgramWindowOpener::showCustomers()
{
    showCustomerList(m_services, m_parent);
}

void ProgramWindowOpener::showProviders()
{
    showProviderList(m_services, m_parent);
}

// After the parameter window, saved or not, the parameters are read again and the login
// password is asked when one is set; a wrong entry ends the program.
void ProgramWindowOpener::editParameters()
{
    Database *db = databaseOrWarning();
    if (!db)
        return;
    {
        // The dialog lives in its own block, so it is destroyed before the parameters are read
        // again.
        ParametersDialog window(*db, DataFolder(m_services.values.programPath), m_services.prompter,
                                m_services.clock, m_parent);
        // The result of exec is not used: the reload happens whether the window was saved or
        // cancelled.
        window.exec();
    }
    // Exit code 1 ends the event loop after a failed password entry; without the hook, nothing is
    // reloaded.
    if (m_hooks.reloadParameters && !m_hooks.reloadParameters())
        QCoreApplication::exit(1);
}

void ProgramWindowOpener::changePassword()
{
    Database *db = databaseOrWarning();
    if (!db)
        return;
    LoginPasswordDialog window(*db, m_services.prompter, m_parent);
    window.exec();
    // Refreshes only when the password was actually changed.
    if (window.changed() && m_hooks.refreshParameters)
        m_hooks.refreshParameters();
}

void ProgramWindowOpener::backUp()
{
    // The connection is only checked here; the backup itself receives the services and the key.
    if (databaseOrWarning())
        backUpDataFolder(m_parent, m_services, databaseKey());
}

// After a restore that replaced files, or failed while doing so, the program ends at once: its
// connection is closed, and the windows must not save layouts over the restored files.
void ProgramWindowOpener::restore()
{
    // The callback lets the restore close the connection at the point just before it replaces
    // files.
    const RestoreResult result = restoreDataFolder(m_parent, m_services, databaseKey(), [this] {
        if (m_hooks.closeConnection)
            m_hooks.closeConnection();
    });
    // Any other result leaves the program running with its connection as it was.
    if (result == RestoreResult::Restored || result == RestoreResult::Failed)
        QCoreApplication::exit(0);
}

void ProgramWindowOpener::clearData()
{
    Database *db = databaseOrWarning();
    if (!db)
        return;
    DataClearingDialog window(*db, DataFolder(m_services.values.programPath), databaseKey(),
                              m_services.prompter, m_services.clock, m_parent);
    // The main window runs its lists again after this returns.
    window.exec();
}

void ProgramWindowOpener::showGuide()
{
    const QString &programPath = m_services.values.programPath;
    // The guide's actions are carried out by a performer built from the program path, the prompter
    // and the desktop opener.
    lend::showGuide(m_parent, programPath,
                    guideActionPerformer(programPath, m_services.prompter, m_services.desktop));
}

void ProgramWindowOpener::showAbout()
{
    // The database pointer is passed as it stands and may be null.
    lend::showAbout(m_parent, m_services.values, m_services.database, m_services.desktop);
}

} // namespace lend
