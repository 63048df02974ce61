/*
 * Implements "update", "update keygen" and "update sign" for the command line. runUpdate drives an
 * UpdatePlan through three console adapters: PrintedPrompts answers every question yes,
 * PrintedProgress prints status and captions, and PrintedMainProgram ends a running lendmain and
 * asks the user to restart it. The plan must connect before updating from a package folder or from
 * an HTTP server, and the exit status depends only on the final UpdateOutcome. keygen writes a key
 * pair and prints the setting that trusts it; sign hashes and signs a package folder with the
 * secret key; both turn a FileError into an error line and exit status 1.
 */
#include "cli/updatecommands.h"

#include "core/common/appsettings.h"
#include "core/common/fileerror.h"
#include "core/services/httpupdateserver.h"
#include "core/services/mainprogramlink.h"
#include "core/services/updatepackage.h"
#include "core/services/updateplan.h"

#include <QDir>

namespace lend::cli {

namespace {

// Every message on its own line: notices on the output, refusals and failures on the error
// stream; questions are printed with the answer Yes.
class PrintedPrompts final : public Prompts
{
public:
    explicit PrintedPrompts(const Context &context) : m_context(context) {}
    void information(const QString &text) override { m_context.out() << text << '\n'; }
    void warning(const QString &text) override
    {
        m_context.err() << QStringLiteral("lendctl: ") << text << '\n';
    }
    // Every question is printed with the answer "是" after it and accepted, so the plan never stops
    // for input.
    bool question(const QString &text) override
    {
        m_context.out() << text << QStringLiteral(" 是") << '\n';
        return true;
    }

private:
    const Context &m_context;
};

// Status lines and captions are printed; the download page and transfer byte counts are ignored,
// so no progress numbers appear.
class PrintedProgress final : public UpdateProgress
{
public:
    explicit PrintedProgress(const Context &context) : m_context(context) {}
    void showStatus(const QString &text) override { m_context.out() << text << '\n'; }
    void showCaption(const QString &caption) override { m_context.out() << caption << '\n'; }
    void showDownloadPage() override {}
    void showTransfer(qint64, qint64) override {}

private:
    const Context &m_context;
};

// Ends the running lendmain of the program folder as the window does; the command line does
// not start a window program again, it says so instead.
class PrintedMainProgram final : public MainProgram
{
public:
    // The link is bound to the program folder given by Context.
    explicit PrintedMainProgram(const Context &context)
        : m_context(context), m_link(context.programFolder())
    {
    }
    void end() override
    {
        // end() gives nothing back; StillRunning is only written to the error stream as a message.
        switch (m_link.endRunning()) {
        case MainProgramLink::Ending::NotRunning:
            break;
        case MainProgramLink::Ending::Closed:
            m_context.out() << QStringLiteral("已关闭正在运行的 lendmain") << '\n';
            break;
        case MainProgramLink::Ending::Forced:
            m_context.out() << QStringLiteral("lendmain 没有自行关闭，已强制结束") << '\n';
            break;
        case MainProgramLink::Ending::StillRunning:
            m_context.err() << QStringLiteral("lendctl: 无法结束正在运行的 lendmain") << '\n';
            break;
        }
    }
    // Nothing is started; the user is told to start lendmain again.
    void start() override { m_context.out() << QStringLiteral("请重新启动 lendmain") << '\n'; }

private:
    const Context &m_context;
    MainProgramLink m_link;
};

int runUpdate(const Arguments &args, const Context &context)
{
    const bool fromPackage = args.isSet(QStringLiteral("package"));
    // The two sources exclude each other; giving both is a usage error before anything is printed
    // or connected.
    if (fromPackage && args.isSet(QStringLiteral("server")))
        throw UsageError(QStringLiteral("--package 与 --server 只能给出一个"));
    // An explicit timeout must be 1 to 3600 seconds; otherwise the default's count is divided by
    // 1000, e.g. 30000 becomes 30.
    const int timeout = args.isSet(QStringLiteral("timeout"))
                            ? args.integer(QStringLiteral("timeout"), 1, 3600)
                            : int(HttpUpdateServer::kDefaultTimeout.count() / 1000);

    PrintedPrompts prompts(context);
    PrintedProgress progress(context);
    PrintedMainProgram mainProgram(context);
    UpdatePlan plan(
        {context.programFolder(), AppSettings::databaseKey(), AppSettings::updatePublicKey()},
        prompts, progress, mainProgram, context.clock());
    // A failed connect ends the command with failure before any package or server is used.
    if (!plan.connect())
        return ExitFailure;
    // Ended is the starting value, so the path where the host does not resolve finishes as a
    // failure.
    UpdateOutcome outcome = UpdateOutcome::Ended;
    if (fromPackage) {
        // The package folder is made absolute against the current directory before the plan sees
        // it.
        outcome = plan.updateFromPackage(QDir(args.text(QStringLiteral("package"))).absolutePath());
    } else {
        const QString base = args.isSet(QStringLiteral("server"))
                                 ? args.text(QStringLiteral("server"))
                                 : AppSettings::updateServer();
        HttpUpdateServer server(base, std::chrono::seconds(timeout));
        // The connecting status is printed before the host check, so it appears even when
        // resolution fails.
        progress.showStatus(QStringLiteral("正在连接到Internet......"));
        if (server.hostResolves())
            outcome = plan.updateOnline(server);
        else
            prompts.warning(QStringLiteral("域名解析失败！确认您的电脑已经连接到Internet"));
    }
    // Only Applied and NothingToDo succeed; every other outcome exits with failure.
    return outcome == UpdateOutcome::Applied || outcome == UpdateOutcome::NothingToDo ? ExitSuccess
                                                                                      : ExitFailure;
}

int runKeygen(const Arguments &args, const Context &context)
{
    const QString folder = args.text(QStringLiteral("out"));
    try {
        // The pair is generated in memory and then written to the folder; a write failure lands in
        // the catch below.
        const UpdateSignature::KeyPair pair = UpdateSignature::generateKeyPair();
        const UpdatePackage::KeyFiles files = UpdatePackage::writeKeyPair(folder, pair);
        // The last line is the publicKey setting, the Base64 form of the public key, to be copied
        // into the settings file's [update] section.
        context.out() << QStringLiteral("私钥（签名用，妥善保管，不要发布）：")
                      << files.secretKeyPath << '\n'
                      << QStringLiteral("公钥：") << files.publicKeyPath << '\n'
                      << QStringLiteral("要信任这个发布者，在设置文件 %1 的 [update] 节写入：")
                             .arg(AppSettings::filePath())
                      << '\n'
                      << QStringLiteral("publicKey=")
                      << QString::fromLatin1(pair.publicKey.toBase64()) << '\n';
    } catch (const FileError &e) {
        context.err() << QStringLiteral("lendctl: ") << e.message() << '\n';
        return ExitFailure;
    }
    return ExitSuccess;
}

int runSign(const Arguments &args, const Context &context)
{
    try {
        // A bad key file stops the command before the package is touched; both steps report
        // failures as FileError.
        const QByteArray key = UpdatePackage::readSecretKey(args.text(QStringLiteral("key")));
        const UpdatePackage::SignedPackage signedPackage =
            UpdatePackage::sign(args.text(QStringLiteral("package")), key);
        // hashedFiles is the number of files sign filled in a hash for, printed with the list's
        // path.
        context.out() << QStringLiteral("已填写 %1 个文件的校验值：").arg(signedPackage.hashedFiles)
                      << signedPackage.listPath << '\n'
                      << QStringLiteral("签名：") << signedPackage.signaturePath << '\n';
    } catch (const FileError &e) {
        context.err() << QStringLiteral("lendctl: ") << e.message() << '\n';
        return ExitFailure;
    }
    return ExitSuccess;
}

} // namespace

QList<Command> updateCommands()
{
    // One definition serves both "update" and "update sign", so their --package help matches.
    const OptionDef package{
        QStringLiteral("package"), QStringLiteral("DIR"),
        QStringLiteral("更新包文件夹（UpdateCnt.txt、UpdateCnt.txt.sig、CLIENT/、SQL/）")};
    // Each entry gives, in order, name, synopsis, summary, details, options, a positional limit of
    // 0 and the handler.
    return {
        {QStringLiteral("update"),
         QStringLiteral("[--package DIR | --server URL] [--timeout SECONDS]"),
         QStringLiteral("升级：从更新包或升级服务器安装新版本（回答“是”，逐步打印）"),
         QStringLiteral("不给 --package 时从升级服务器下载（默认为设置文件中的 update/server）。\n"
                        "退出状态：0 已升级或已是最新版本；1 被拒绝或失败（数据库与程序文件不变）"),
         {package,
          {QStringLiteral("server"), QStringLiteral("URL"),
           QStringLiteral("升级服务器的基地址（http:// 或 https://）")},
          {QStringLiteral("timeout"), QStringLiteral("SECONDS"),
           QStringLiteral("服务器无应答时放弃下载的秒数，默认 30")}},
         0,
         runUpdate},
        {QStringLiteral("update keygen"),
         QStringLiteral("--out DIR"),
         QStringLiteral("生成升级签名的密钥：update.key（私钥）和 update.pub（公钥）"),
         QString(),
         {{QStringLiteral("out"), QStringLiteral("DIR"), QStringLiteral("写入密钥文件的文件夹")}},
         0,
         runKeygen},
        {QStringLiteral("update sign"),
         QStringLiteral("--key FILE --package DIR"),
         QStringLiteral("为更新包填写各文件的 SHA-256 并签名 UpdateCnt.txt"),
         QString(),
         {{QStringLiteral("key"), QStringLiteral("FILE"), QStringLiteral("私钥文件 update.key")},
          package},
         0,
         runSign},
    };
}

} // namespace lend::cli
