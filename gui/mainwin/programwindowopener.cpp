#include "gui/mainwin/programwindowopener.h"

#include "core/store/runtimevalues.h"
#include "gui/masterdata/customerlistdialog.h"
#include "gui/masterdata/providerdialog.h"
#include "gui/settings/aboutdialog.h"
#include "gui/settings/guidedialog.h"

namespace lend {

ProgramWindowOpener::ProgramWindowOpener(const WindowServices &services) : m_services(services) {}

bool ProgramWindowOpener::canOpen(WindowKind kind) const
{
    return kind == WindowKind::Guide || kind == WindowKind::About ||
           kind == WindowKind::CustomerPicker || kind == WindowKind::CustomerPickerForLoan ||
           kind == WindowKind::CustomerList || kind == WindowKind::ProviderPicker ||
           kind == WindowKind::ProviderList;
}

void ProgramWindowOpener::notBuilt(WindowKind kind)
{
    qFatal("ProgramWindowOpener: no window of kind %d is part of the program",
           static_cast<int>(kind));
}

bool ProgramWindowOpener::editLoan(qint64)
{
    notBuilt(WindowKind::LoanEditor);
}

bool ProgramWindowOpener::confirmRepayment(qint64)
{
    notBuilt(WindowKind::RepaymentConfirmation);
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
