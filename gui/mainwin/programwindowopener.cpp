#include "gui/mainwin/programwindowopener.h"

#include "core/store/runtimevalues.h"
#include "gui/editors/loaneditorwindow.h"
#include "gui/settings/aboutdialog.h"
#include "gui/settings/guidedialog.h"

namespace lend {

ProgramWindowOpener::ProgramWindowOpener(const WindowServices &services) : m_services(services) {}

bool ProgramWindowOpener::canOpen(WindowKind kind) const
{
    return kind == WindowKind::Guide || kind == WindowKind::About ||
           kind == WindowKind::LoanEditor || kind == WindowKind::RepaymentConfirmation;
}

void ProgramWindowOpener::notBuilt(WindowKind kind)
{
    qFatal("ProgramWindowOpener: no window of kind %d is part of the program",
           static_cast<int>(kind));
}

bool ProgramWindowOpener::editLoan(qint64 id)
{
    return lend::editLoan(m_services, *this, id, m_parent);
}

bool ProgramWindowOpener::confirmRepayment(qint64 loanId)
{
    return confirmLoanRepayment(m_services, *this, loanId, m_parent);
}

bool ProgramWindowOpener::editFinancing(qint64)
{
    notBuilt(WindowKind::FinancingEditor);
}

bool ProgramWindowOpener::confirmFinancingPayment(qint64)
{
    notBuilt(WindowKind::FinancingPayment);
}

std::optional<ChosenParty> ProgramWindowOpener::pickCustomer()
{
    notBuilt(WindowKind::CustomerPicker);
}

std::optional<ChosenParty> ProgramWindowOpener::pickCustomerForLoan()
{
    notBuilt(WindowKind::CustomerPickerForLoan);
}

std::optional<ChosenParty> ProgramWindowOpener::pickProvider()
{
    notBuilt(WindowKind::ProviderPicker);
}

void ProgramWindowOpener::showCustomers()
{
    notBuilt(WindowKind::CustomerList);
}

void ProgramWindowOpener::showProviders()
{
    notBuilt(WindowKind::ProviderList);
}

void ProgramWindowOpener::editParameters()
{
    notBuilt(WindowKind::Parameters);
}

void ProgramWindowOpener::changePassword()
{
    notBuilt(WindowKind::LoginPassword);
}

void ProgramWindowOpener::backUp()
{
    notBuilt(WindowKind::Backup);
}

void ProgramWindowOpener::restore()
{
    notBuilt(WindowKind::Restore);
}

void ProgramWindowOpener::clearData()
{
    notBuilt(WindowKind::DataClearing);
}

void ProgramWindowOpener::showGuide()
{
    const QString &programPath = m_services.values.programPath;
    lend::showGuide(m_parent, programPath,
                    guideActionPerformer(programPath, m_services.prompter, m_services.desktop));
}

void ProgramWindowOpener::showAbout()
{
    lend::showAbout(m_parent, m_services.values, m_services.database, m_services.desktop);
}

} // namespace lend
