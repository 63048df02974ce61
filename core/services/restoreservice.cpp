/*
 * Restores in two calls that share state: check() unpacks the archive into a fresh temporary
 * folder held in m_unpacked, verifies it, and keeps the unpacked file names in m_names only once
 * every test passed. install() refuses until such names exist. It zips the DB/ files about to be
 * replaced into an automatic backup, then renames the unpacked files into DB/ through StagedFiles,
 * which puts everything back on failure. A successful install() drops both, so each install needs
 * its own check.
 */
#include "core/services/restoreservice.h"

#include "core/common/fileerror.h"
#include "core/services/automaticbackup.h"
#include "core/services/backupservice.h"
#include "core/services/stagedfiles.h"
#include "core/services/ziparchive.h"
#include "core/store/databasefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>

namespace lend {

namespace {

const QString kUnpackPrefix = QStringLiteral("restore-");

// Unpacking folders of restores that were killed before they could remove theirs.
void removeLeftoverUnpackFolders(const DataFolder &folder)
{
    QDir programFolder(folder.programPath());
    // Six "?" match the six characters QTemporaryDir puts in place of "XXXXXX" below, so only
    // folders named like the ones this code makes are removed.
    const QStringList leftovers =
        programFolder.entryList({kUnpackPrefix + QStringLiteral("??????")},
                                QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : leftovers)
        QDir(programFolder.filePath(name)).removeRecursively();
}

// Same file system as DB/, so that putting a file in place is one rename.
std::unique_ptr<QTemporaryDir> unpackFolderFor(const DataFolder &folder)
{
    // The folder sits in the program folder, and QTemporaryDir removes it with its contents when
    // m_unpacked is reset or destroyed.
    return std::make_unique<QTemporaryDir>(folder.programPath() + kUnpackPrefix +
                                           QStringLiteral("XXXXXX"));
}

// A backup stores the encrypted database as it is and compresses only small text files, so
// its files unpack to little more than the archive; far more is a crafted archive.
constexpr qint64 kUnpackRatio = 20;
// The unpack limit is the larger of twenty times the archive size and 1 MiB: a 10 KB archive may
// unpack to 1 MiB, a 100 MB one to 2000 MB.
constexpr qint64 kUnpackAllowance = qint64(1) << 20;

QString refusalOf(const DatabaseFile::Failure &failure, const QString &what)
{
    switch (failure.check) {
    case DatabaseFile::Check::Structure:
        return QStringLiteral("%1缺少表或字段：%2").arg(what, failure.detail);
    case DatabaseFile::Check::Opening:
        return QStringLiteral("%1无法打开：%2").arg(what, failure.detail);
    case DatabaseFile::Check::Key:
        return QStringLiteral("%1无法用当前密钥打开").arg(what);
    case DatabaseFile::Check::CipherIntegrity:
        return QStringLiteral("%1未通过加密完整性检查：%2").arg(what, failure.detail);
    case DatabaseFile::Check::Integrity:
        return QStringLiteral("%1未通过完整性检查：%2").arg(what, failure.detail);
    case DatabaseFile::Check::Version:
        return QStringLiteral("%1结构版本 %2 不能由本程序打开").arg(what, failure.detail);
    }
    // Reached only for a check value outside the cases above; the detail is then shown bare.
    return failure.detail;
}

} // namespace

RestoreService::RestoreService(DataFolder folder, QString key, const Clock &clock)
    : m_folder(std::move(folder)), m_key(std::move(key)), m_clock(clock)
{
}

RestoreService::~RestoreService() = default;

ServiceOutcome RestoreService::failure(const QString &reason) const
{
    // Every failure carries the full failure message; the reason is what refusalMessage() and
    // installFailureMessage() build on.
    return {false, failureMessage(), reason};
}

ServiceOutcome RestoreService::check(const QString &archivePath)
{
    // Each check starts over: the previous names and unpacked folder are dropped first, so after a
    // failed second check install() refuses rather than installing the first archive.
    m_names.clear();
    m_unpacked.reset();
    removeLeftoverUnpackFolders(m_folder);
    m_unpacked = unpackFolderFor(m_folder);
    if (!m_unpacked->isValid())
        return failure(QStringLiteral("无法创建临时文件夹：%1").arg(m_unpacked->errorString()));
    const QString databaseName = QFileInfo(m_folder.databaseFile()).fileName();
    const QString regionName = QFileInfo(m_folder.regionDatabaseFile()).fileName();
    try {
        const qint64 needed = ZipArchive::unpackedSize(archivePath);
        const qint64 available = QStorageInfo(m_unpacked->path()).bytesAvailable();
        // A negative value means the free space is unknown, and the test is skipped. For example,
        // 5,000,000 bytes needed against 3,000,000 free reports 5 MB needed (rounded up) and 2 MB
        // free (rounded down).
        if (available >= 0 && needed > available)
            return failure(QStringLiteral("磁盘空间不足：还原需要 %1 MB，只有 %2 MB 可用，"
                                          "请清理磁盘空间后再试")
                               .arg((needed >> 20) + 1)
                               .arg(available >> 20));
        const qint64 bound =
            std::max(QFileInfo(archivePath).size() * kUnpackRatio, kUnpackAllowance);
        const QStringList names = ZipArchive::extractAll(archivePath, m_unpacked->path(), bound);
        if (!names.contains(databaseName))
            return failure(QStringLiteral("备份文件中没有数据库文件 %1").arg(databaseName));
        if (const auto refused = DatabaseFile::verify(m_unpacked->filePath(databaseName), m_key))
            return failure(refusalOf(*refused, QStringLiteral("备份文件中的数据库")));
        // The region database is optional; it is verified only when the archive holds one.
        if (names.contains(regionName)) {
            if (const auto refused =
                    DatabaseFile::verifyRegion(m_unpacked->filePath(regionName), m_key))
                return failure(refusalOf(*refused, QStringLiteral("备份文件中的地区数据库")));
        }
        // Stored only after every test passed; install() takes a non-empty list as proof of a
        // successful check.
        m_names = names;
    } catch (const ZipError &e) {
        return failure(e.message());
    }
    return {true, QString(), QString()};
}

ServiceOutcome RestoreService::install()
{
    if (m_names.isEmpty())
        return failure(QStringLiteral("备份文件尚未检查"));
    const QString dbFolder = m_folder.dbFolder();
    const QString databaseName = QFileInfo(m_folder.databaseFile()).fileName();
    try {
        if (!QDir().mkpath(dbFolder))
            throw ZipError(QStringLiteral("无法创建数据文件夹：%1").arg(dbFolder));
        // A journal left beside the old database would be played back into the restored one.
        QStringList staleJournals;
        // Only journals the archive does not bring are removed; one the archive holds replaces its
        // namesake like any other file.
        for (const QString &journal : BackupService::journalNamesOf(databaseName)) {
            if (!m_names.contains(journal) && QFileInfo::exists(dbFolder + journal))
                staleJournals.append(journal);
        }

        std::vector<ZipArchive::Entry> replaced;
        // Stale journals count as replaced, so the automatic backup holds them too.
        for (const QString &name : m_names + staleJournals) {
            if (QFileInfo::exists(dbFolder + name))
                replaced.push_back({name, dbFolder + name});
        }
        // m_automaticBackup is set only here; with nothing in DB/ to replace, no backup is
        // written.
        if (!replaced.empty()) {
            QDir().mkpath(BackupService::bakFolder(m_folder));
            const QString backupPath = AutomaticBackup::freePath(
                m_folder, QStringLiteral("还原前自动备份"), m_clock.now());
            ZipArchive::create(backupPath, replaced);
            m_automaticBackup = backupPath;
        }

        // All or nothing: each current file goes aside in DB/, each new one takes its place;
        // on any failure every file is put back as it was.
        StagedFiles files;
        // Each unpacked file is renamed, not copied, which works because the unpacking folder lies
        // on the same file system as DB/.
        for (const QString &name : std::as_const(m_names))
            files.stageFile(dbFolder + name, m_unpacked->filePath(name));
        for (const QString &journal : staleJournals)
            files.stageRemoval(dbFolder + journal);
        // If swap() throws, StagedFiles has already put every file back, and the FileError becomes
        // the failure below.
        files.swap();
        files.finish();
    } catch (const ZipError &e) {
        return failure(e.message());
    } catch (const FileError &e) {
        return failure(e.message());
    }
    // Dropping the names makes a second install() without a new check refuse.
    m_names.clear();
    m_unpacked.reset();
    return {true, successMessage(), QString()};
}

ServiceOutcome RestoreService::run(const QString &archivePath)
{
    ServiceOutcome checked = check(archivePath);
    return checked.ok ? install() : checked;
}

QString RestoreService::dialogCaption()
{
    return QStringLiteral("选择民间借贷数据备份文件");
}
QString RestoreService::fileFilter()
{
    return QStringLiteral("民间借贷数据备份(*.JDBK)");
}

QString RestoreService::successMessage()
{
    return QStringLiteral("还原数据成功，软件将关闭，请手工重新启动系统。");
}

QString RestoreService::failureMessage()
{
    return QStringLiteral(
               "数据文件还原失败，确认选择的文件是本系统自动升级文件，或该自动升级文件已损坏！") +
           u'\n' + QStringLiteral("软件将关闭，请手工重新启动系统。");
}

QString RestoreService::refusalMessage(const QString &reason)
{
    // Only the first line of the failure message is kept, because its second line says the program
    // will close, which does not happen after a refusal.
    return failureMessage().section(u'\n', 0, 0) + u'\n' + QStringLiteral("原因：") + reason +
           u'\n' + QStringLiteral("当前数据没有任何改动。");
}

QString RestoreService::installFailureMessage(const QString &reason)
{
    return failureMessage() + u'\n' + QStringLiteral("原因：") + reason;
}

} // namespace lend
