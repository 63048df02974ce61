#include "gui/mainwin/startup.h"

#include "core/common/appsettings.h"
#include "core/store/parameterstore.h"

namespace lend {

namespace {
const QString kWrongPassword = QStringLiteral("密码错误！");

// The same prompt serves as the box's caption and as its label.
bool passwordAccepted(const RunTimeValues &values, Prompter &prompter, const QString &prompt)
{
    if (!values.loginRequired())
        return true;
    if (values.loginAccepts(prompter.password(prompt, prompt)))
        return true;
    prompter.warning(kWrongPassword);
    return false;
}
} // namespace

Startup::Startup(const QString &programPath, Prompter &prompter)
    : m_prompter(prompter), m_folder(programPath)
{
    m_values.programPath = m_folder.programPath();
}

Startup::Outcome Startup::run()
{
    openDatabase();
    return loadParameters();
}

void Startup::openDatabase()
{
    try {
        m_database.emplace(m_folder.openOrCreate(AppSettings::databaseKey()));
    } catch (const StoreError &) {
        // The program still starts: without a database every list reports its own read
        // error, and the defaults stand in for the parameters (so there is no login either).
        m_prompter.warning(
            QStringLiteral("请确认您的程序是否安装正确，或者没有安装MDAC数据访问组件！"));
    }
}

Startup::Outcome Startup::loadParameters()
{
    if (!m_database)
        return Outcome::Run;
    ParameterStore parameters(*m_database);
    if (!loadRuntimeValues(parameters, m_values))
        return Outcome::Run;
    return passwordAccepted(m_values, m_prompter, QStringLiteral("请输入登陆密码："))
               ? Outcome::Run
               : Outcome::Terminate;
}

void Startup::refreshValues()
{
    if (!m_database)
        return;
    ParameterStore parameters(*m_database);
    loadRuntimeValues(parameters, m_values);
}

bool adminCommandAllowed(const RunTimeValues &values, Prompter &prompter)
{
    return passwordAccepted(values, prompter, QStringLiteral("请输入登陆/管理密码："));
}

} // namespace lend
