#include "gui/mainwin/startup.h"

#include "core/common/appsettings.h"
#include "core/store/parameterstore.h"
#include "core/store/schema.h"

#include <QFileInfo>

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

Startup::Startup(const QString &programPath, Prompter &prompter, std::function<bool()> claimFolder)
    : m_prompter(prompter), m_claimFolder(std::move(claimFolder)), m_folder(programPath)
{
    m_values.programPath = m_folder.programPath();
}

QString Startup::alreadyOpenMessage()
{
    return QStringLiteral("本数据文件夹的账簿已在另一个正在运行的本程序中打开，"
                          "请使用已打开的程序窗口。");
}

QString Startup::missingBookQuestion()
{
    return QStringLiteral("数据文件 DB/ZYDB.dat 不存在，但本文件夹以前使用过本软件。"
                          "常见原因是选错了文件夹或移动硬盘没有接好。\n\n"
                          "选“是”新建一个空账簿；选“否”不新建，"
                          "可以检查文件夹后重新启动，或用“数据库还原”从备份恢复。");
}

QString Startup::noBookMessage()
{
    return QStringLiteral("没有打开任何账簿。请检查数据文件夹后重新启动，"
                          "或用“数据库维护”中的“数据库还原”从备份恢复。");
}

Startup::Outcome Startup::run()
{
    if (m_claimFolder && !m_claimFolder()) {
        m_prompter.warning(alreadyOpenMessage());
        return Outcome::Terminate;
    }
    openDatabase();
    return loadParameters();
}

// A folder used before (its first-run marker is there) whose book is gone more likely points
// at a wrong folder or an absent drive than at a new start: an empty book is made only when
// the user says so.
bool Startup::createMissingBook()
{
    if (m_folder.databaseExists() ||
        !QFileInfo::exists(m_folder.programPath() + QStringLiteral("NotFirst.txt")))
        return true;
    if (m_prompter.question(missingBookQuestion()))
        return true;
    m_prompter.information(noBookMessage());
    return false;
}

void Startup::openDatabase()
{
    if (!createMissingBook())
        return;
    try {
        Database db = m_folder.openOrCreate(AppSettings::databaseKey());
        // A book that opens but lacks part of the structure would fail in every window.
        if (const QStringList missing = Schema::missingParts(db); !missing.isEmpty()) {
            m_prompter.warning(Schema::missingPartsMessage(missing));
            return;
        }
        m_database.emplace(std::move(db));
    } catch (const StoreError &error) {
        // The program still starts: without a database every list reports its own read
        // error, and the defaults stand in for the parameters (so there is no login either).
        // Another program's lock is named as such: the book is fine and opens on a later start.
        m_prompter.warning(
            error.kind() == StoreError::Kind::Busy
                ? error.message()
                : QStringLiteral("请确认您的程序是否安装正确，或者没有安装MDAC数据访问组件！"));
    } catch (const std::exception &error) {
        m_prompter.warning(
            QStringLiteral("打开账簿时发生错误：%1").arg(QString::fromLocal8Bit(error.what())));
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
