/*
 * Drives one client update. connect opens the database and reads the installed release. update
 * then fetches the list online or falls back to a local package folder. Both routes run readList
 * (signature check, then selection), checkLocalNames and readUsedFiles (hash check) before
 * install. install backs up the database, stages program files, and runs the scripts and the
 * version update in one transaction. connect must succeed before update, because m_db and
 * m_installed are only set there.
 */
#include "core/services/updateplan.h"

#include "core/common/fileerror.h"
#include "core/common/gbk.h"
#include "core/common/updatesignature.h"
#include "core/services/backupservice.h"
#include "core/services/stagedfiles.h"
#include "core/store/parameterstore.h"
#include "core/store/scriptrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace lend {

namespace {

constexpr qsizetype kPublicKeySize = 32;
constexpr qsizetype kSignatureSize = 64;

const QString kProductFolder = QStringLiteral("HcJD/");
const QString kListName = QStringLiteral("UpdateCnt.txt");
const QString kSignatureName = QStringLiteral("UpdateCnt.txt.sig");
const QString kBusyName = QStringLiteral("NowUpLoad.txt");

// Package folders come from QDir::absolutePath, which normally has no trailing slash, so one is
// added before names are appended.
QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// Where an entry's file lies in a work folder or package: CLIENT/ or SQL/ and its local name.
QString fileOf(const QString &folder, const UpdateEntry &entry)
{
    // kind() is upper case, so a package's folders must be named CLIENT/ and SQL/ whatever case
    // the list writes.
    return folder + entry.kind() + u'/' + UpdateList::localPath(entry.localName());
}

std::optional<QByteArray> readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read error after opening counts as failure, so a short read is never hashed as the file's
    // content.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

UpdateProgress::~UpdateProgress() = default;
UpdateServer::~UpdateServer() = default;
MainProgram::~MainProgram() = default;

UpdatePlan::UpdatePlan(Setup setup, Prompts &prompts, UpdateProgress &progress,
                       MainProgram &mainProgram, const Clock &clock)
    : m_setup(std::move(setup)), m_folder(m_setup.programPath), m_prompts(prompts),
      m_progress(progress), m_mainProgram(mainProgram), m_clock(clock)
{
}

UpdatePlan::~UpdatePlan() = default;

QString UpdatePlan::windowCaption()
{
    return QStringLiteral("禾川民间借贷管理软件自动升级");
}

QString UpdatePlan::workFolder() const
{
    // Downloads are saved here in the package's layout, so fileOf can find them in either folder.
    return m_folder.programPath() + QStringLiteral("NetUpdate/");
}

bool UpdatePlan::connect()
{
    try {
        // Any exception counts as a failed connection; m_db then stays empty.
        m_db.emplace(m_folder.openExisting(m_setup.databaseKey));
    } catch (const std::exception &) {
        m_progress.showStatus(QStringLiteral("连接数据库失败."));
        m_prompts.warning(QStringLiteral("连接数据库失败，请首先确认软件是否正确安装！"));
        return false;
    }
    m_progress.showStatus(QStringLiteral("数据库连接成功！"));
    try {
        // Without a parameter row the release reads as the empty text, older than every other.
        const std::optional<Parameters> parameters = ParameterStore(*m_db).load();
        m_installed = parameters ? parameters->release : QString();
    } catch (const StoreError &) {
        m_prompts.warning(QStringLiteral("读取数据库参数表发生错误！"));
        return false;
    }
    m_progress.showDownloadPage();
    return true;
}

UpdateOutcome UpdatePlan::update(UpdateServer &server, const std::function<QString()> &chooseList)
{
    m_progress.showStatus(QStringLiteral("正在连接到Internet......"));
    // Only host resolution picks the route; once it resolves, a later failed fetch ends the update
    // without offering a package.
    if (server.hostResolves())
        return updateOnline(server);
    m_prompts.information(QStringLiteral("域名解析失败！确认您的电脑已经连接到Internet"));
    if (!m_prompts.question(QStringLiteral("不能联网的情况下，可以通过其他渠道获得更新包文件！"
                                           "可以直接选择更新包\n是否选择更新包？")))
        return UpdateOutcome::Ended;
    const QString picked = chooseList();
    if (picked.isEmpty())
        return UpdateOutcome::Ended;
    // Whatever file was picked, the list read is UpdateCnt.txt in its folder.
    return updateFromPackage(QFileInfo(picked).absolutePath());
}

UpdateOutcome UpdatePlan::updateOnline(UpdateServer &server)
{
    const QString work = workFolder();
    m_progress.showStatus(QStringLiteral("正在连机获取更新目录！"));
    // Each fetch resets the progress to 0 of 0 first; server paths are relative to kProductFolder.
    const auto fetch = [&](const QString &path) {
        m_progress.showTransfer(0, 0);
        return server.fetch(kProductFolder + path, [this](qint64 received, qint64 total) {
            m_progress.showTransfer(received, total);
        });
    };

    // The busy mark exists only while the publisher uploads a release; its content is not read.
    if (const std::optional<QByteArray> busy = fetch(kBusyName)) {
        // The mark is saved locally, and the message is shown only if saving worked; the update
        // ends either way.
        if (saveFetched(work + kBusyName, *busy))
            m_prompts.information(QStringLiteral("服务器正在发布更新文件，请稍后再更新数据！"));
        return UpdateOutcome::Ended;
    }
    const std::optional<QByteArray> list = fetch(kListName);
    if (!list) {
        m_prompts.warning(QStringLiteral("下载更新目录文件失败！确认您的电脑已经连接到Internet"));
        return UpdateOutcome::Ended;
    }
    // The list is saved to disk, but readList checks the fetched bytes, not the saved copy.
    if (!saveFetched(work + kListName, *list))
        return UpdateOutcome::Ended;
    const std::optional<QByteArray> signature = fetch(kSignatureName);
    if (signature) {
        if (!saveFetched(work + kSignatureName, *signature))
            return UpdateOutcome::Ended;
    } else {
        // Removing an old signature keeps the work folder from holding a .sig that belongs to
        // another list.
        QFile::remove(work + kSignatureName);
    }

    m_progress.showStatus(QStringLiteral("获取更新目录成功！正在校验更新信息……"));
    // A missing signature is passed on, so readList refuses it with its own message.
    const std::optional<UpdateSelection> selection = readList(*list, signature);
    if (!selection)
        return UpdateOutcome::Ended;
    if (selection->entries.isEmpty())
        return UpdateOutcome::NothingToDo;
    // Names are checked before any file is downloaded, so no download is written outside the work
    // folder.
    if (!checkLocalNames(*selection))
        return UpdateOutcome::Ended;

    m_progress.showCaption(QStringLiteral("禾川民间借贷管理软件单机版自动升级  ") + m_installed +
                           QStringLiteral(" To ") + selection->newRelease);
    m_progress.showStatus(QStringLiteral("开始下载文件……"));
    for (const UpdateEntry &entry : selection->entries) {
        const QString remote = entry.remoteName();
        m_progress.showStatus(QStringLiteral("开始下载") + remote + QStringLiteral("……"));
        // The status line is shown even for entries skipped because their kind is not downloaded.
        if (!entry.isDownloaded())
            continue;
        const std::optional<QByteArray> bytes = fetch(entry.kind() + u'/' + remote);
        if (!bytes) {
            m_prompts.warning(QStringLiteral("下载文件") + remote + QStringLiteral("失败！"));
            return UpdateOutcome::Ended;
        }
        // Saved under the local name, not the remote one, so readUsedFiles finds it through
        // fileOf.
        if (!saveFetched(fileOf(work, entry), *bytes))
            return UpdateOutcome::Ended;
    }
    // The hashes are checked on the saved copies, read back from disk.
    const std::optional<QList<QByteArray>> files = readUsedFiles(work, *selection);
    if (!files)
        return UpdateOutcome::Ended;
    // Only now, with every file at hand and checked, is the running main program ended.
    m_mainProgram.end();
    return install(*selection, *files);
}

UpdateOutcome UpdatePlan::updateFromPackage(const QString &packageFolder)
{
    const QString folder = withSlash(QDir(packageFolder).absolutePath());
    const std::optional<QByteArray> list = readWhole(folder + kListName);
    if (!list) {
        m_prompts.warning(QStringLiteral("读取更新目录文件失败：") + folder + kListName);
        return UpdateOutcome::Ended;
    }
    // A missing .sig becomes nullopt and is refused in readList.
    const std::optional<QByteArray> signature = readWhole(folder + kSignatureName);
    m_progress.showStatus(QStringLiteral("获取更新目录成功！正在校验更新信息……"));
    const std::optional<UpdateSelection> selection = readList(*list, signature);
    if (!selection)
        return UpdateOutcome::Ended;
    if (selection->entries.isEmpty())
        return UpdateOutcome::NothingToDo;
    if (!checkLocalNames(*selection))
        return UpdateOutcome::Ended;
    const std::optional<QList<QByteArray>> files = readUsedFiles(folder, *selection);
    if (!files)
        return UpdateOutcome::Ended;
    return install(*selection, *files);
}

std::optional<UpdateSelection> UpdatePlan::readList(const QByteArray &list,
                                                    const std::optional<QByteArray> &signature)
{
    // An invalid configured key stops the update before the signature is even looked at.
    const std::optional<QByteArray> key =
        UpdateSignature::decodeKeyText(m_setup.publicKeyText.toLatin1(), kPublicKeySize);
    if (!key) {
        m_prompts.warning(QStringLiteral("设置文件中的升级公钥（update/publicKey）无效，"
                                         "无法校验更新目录文件，为安全起见不能升级！"));
        return std::nullopt;
    }
    if (!signature) {
        m_prompts.warning(QStringLiteral("更新目录文件没有签名（缺少 UpdateCnt.txt.sig），"
                                         "为安全起见不能升级！"));
        return std::nullopt;
    }
    const std::optional<QByteArray> signatureBytes =
        UpdateSignature::decodeKeyText(*signature, kSignatureSize);
    // The raw list bytes are verified before they are decoded or parsed.
    if (!signatureBytes || !UpdateSignature::verify(list, *signatureBytes, *key)) {
        m_prompts.warning(QStringLiteral("更新目录文件的签名不符，文件可能已被篡改，"
                                         "为安全起见不能升级！"));
        return std::nullopt;
    }
    // The selection is made against m_installed as read by connect.
    UpdateSelection selection = UpdateList::select(gbkLines(list), m_installed);
    if (selection.entries.isEmpty())
        m_prompts.information(QStringLiteral("没有需要更新的内容，您的版本已经是最新！"));
    return selection;
}

bool UpdatePlan::checkLocalNames(const UpdateSelection &selection)
{
    for (const UpdateEntry &entry : selection.entries) {
        // Only downloaded kinds are checked, since only their names become paths.
        if (entry.isDownloaded() && !UpdateList::isSafeLocalName(entry.localName())) {
            m_prompts.warning(QStringLiteral("更新目录中的文件名“%1”不安全（绝对路径、含“..”"
                                             "或指向程序文件夹以外），为安全起见不能升级！")
                                  .arg(entry.localName()));
            return false;
        }
    }
    return true;
}

std::optional<QList<QByteArray>> UpdatePlan::readUsedFiles(const QString &folder,
                                                           const UpdateSelection &selection)
{
    QList<QByteArray> files;
    for (const UpdateEntry &entry : selection.entries) {
        // Other entries get an empty placeholder, so files stays aligned index for index with
        // selection.entries, as install needs.
        if (!entry.isScript() && !entry.isProgramFile()) {
            files.append(QByteArray());
            continue;
        }
        const QString path = fileOf(folder, entry);
        // A hash field is required for every file that will be installed.
        if (entry.sha256().isEmpty()) {
            m_prompts.warning(QStringLiteral("更新目录中的文件“%1”没有校验值，为安全起见不能升级！")
                                  .arg(entry.localName()));
            return std::nullopt;
        }
        const std::optional<QByteArray> bytes = readWhole(path);
        if (!bytes) {
            m_prompts.warning(QStringLiteral("找不到更新文件：%1，不能升级！").arg(path));
            return std::nullopt;
        }
        // The compare ignores case, so upper- and lower-case hex in the list both match.
        if (UpdateSignature::sha256Hex(*bytes).compare(entry.sha256(), Qt::CaseInsensitive) != 0) {
            m_prompts.warning(QStringLiteral("文件“%1”与更新目录中的校验值不符，文件可能已被篡改，"
                                             "为安全起见不能升级！")
                                  .arg(entry.localName()));
            return std::nullopt;
        }
        files.append(*bytes);
    }
    return files;
}

bool UpdatePlan::saveFetched(const QString &path, const QByteArray &bytes)
{
    // The mkpath result is not checked; a missing folder shows up as the open below failing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile keeps any earlier copy until commit succeeds.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    m_prompts.warning(QStringLiteral("创建本地文件失败，请以管理员身份登陆操作系统！"));
    return false;
}

UpdateOutcome UpdatePlan::install(const UpdateSelection &selection, const QList<QByteArray> &files)
{
    m_progress.showStatus(QStringLiteral("文件下载完成，正在更新数据库结构……"));

    const QString bak = BackupService::bakFolder(m_folder);
    QDir().mkpath(bak);
    const DateTime now = m_clock.now();
    const int seconds = now.secondsOfDay();
    // For 09:05:07, seconds is 32707, giving 9, 5 and 7, formatted as "-090507".
    const QString stem = bak + QStringLiteral("升级前自动备份") +
                         now.date().toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral("-%1%2%3")
                             .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    m_backupPath = stem + QStringLiteral(".JDBK");
    // A taken name gets -2, -3 and so on, so an earlier backup is never overwritten.
    for (int n = 2; QFileInfo::exists(m_backupPath); ++n)
        m_backupPath = stem + QStringLiteral("-%1.JDBK").arg(n);
    const ServiceOutcome backup =
        BackupService(m_folder, *m_db, m_setup.databaseKey).create(m_backupPath);
    if (!backup.ok) {
        // Cleared so no path of a failed backup is reported; nothing else has changed at this
        // point.
        m_backupPath.clear();
        m_prompts.warning(QStringLiteral("升级前备份数据库失败（%1），没有做任何更改，升级未完成！")
                              .arg(backup.reason));
        return UpdateOutcome::Failed;
    }

    // In file order: the entries stand newest first. Every failure below leaves the database
    // as its transaction found it and the program files as they were.
    StagedFiles staged;
    QString failure;
    try {
        // Walking from the back applies the files in list order; index i matches files.at(i) from
        // readUsedFiles.
        for (qsizetype i = selection.entries.size() - 1; i >= 0; --i) {
            const UpdateEntry &entry = selection.entries.at(i);
            if (entry.isProgramFile())
                staged.stage(m_folder.programPath() + UpdateList::localPath(entry.localName()),
                             files.at(i));
        }
        // Staging happens before the transaction opens, so its failures reach the abandon below
        // with the database untouched.
        Transaction transaction(*m_db);
        for (qsizetype i = selection.entries.size() - 1; i >= 0; --i) {
            const UpdateEntry &entry = selection.entries.at(i);
            if (!entry.isScript())
                continue;
            const QString name = entry.localName();
            m_progress.showStatus(QStringLiteral("正在更新脚本：") + name);
            try {
                // Scripts share the transaction with the version update; a StoreError is rethrown
                // with the script name added.
                runScriptStatements(*m_db, UpdateList::splitScript(gbkLines(files.at(i))));
            } catch (const StoreError &e) {
                throw StoreError(QStringLiteral("脚本 %1 %2").arg(name, e.message()));
            }
            m_progress.showStatus(QStringLiteral("更新脚本：") + name + QStringLiteral("完成"));
        }
        // The release stored is the list's newest, which may be newer than any entry taken.
        ParameterStore(*m_db).setClientVersion(selection.newRelease);
        for (qsizetype i = selection.entries.size() - 1; i >= 0; --i) {
            const UpdateEntry &entry = selection.entries.at(i);
            if (entry.isProgramFile())
                m_progress.showStatus(QStringLiteral("正在更新客户端更新文件：") +
                                      entry.localName());
        }
        // The swap comes before the commit, so a failed commit still reaches the abandon below.
        staged.swap();
        transaction.commit();
    } catch (const StoreError &e) {
        failure = e.message();
    } catch (const FileError &e) {
        failure = e.message();
    }
    if (!failure.isEmpty()) {
        // abandon runs for any failure once staging has begun, and fail then reports the backup
        // path.
        staged.abandon();
        return fail(failure);
    }
    staged.finish();
    m_prompts.information(QStringLiteral("升级已完成！"));
    // The main program is started again only here, on success.
    m_mainProgram.start();
    return UpdateOutcome::Applied;
}

UpdateOutcome UpdatePlan::fail(const QString &reason)
{
    // m_backupPath is always set here, since a failed backup returns before any call to fail.
    m_prompts.warning(QStringLiteral("升级失败：%1\n数据库和程序文件已恢复为升级前的状态，"
                                     "版本未改变。\n升级前的数据库备份：%2")
                          .arg(reason, m_backupPath));
    return UpdateOutcome::Failed;
}

} // namespace lend
