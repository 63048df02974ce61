#include "core/services/restoreservice.h"

#include "core/services/automaticbackup.h"
#include "core/services/backupservice.h"
#include "core/services/ziparchive.h"
#include "core/store/databasefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>

namespace lend {

namespace {

// Same file system as DB/, so that putting a file in place is one rename.
std::unique_ptr<QTemporaryDir> unpackFolderFor(const DataFolder &folder)
{
    return std::make_unique<QTemporaryDir>(folder.programPath() + QStringLiteral("restore-XXXXXX"));
}

QString refusalOf(const DatabaseFile::Failure &failure)
{
    switch (failure.check) {
    case DatabaseFile::Check::Opening:
        return QStringLiteral("备份文件中的数据库无法打开：%1").arg(failure.detail);
    case DatabaseFile::Check::Key:
        return QStringLiteral("备份文件中的数据库无法用当前密钥打开");
    case DatabaseFile::Check::CipherIntegrity:
        return QStringLiteral("备份文件中的数据库未通过加密完整性检查：%1").arg(failure.detail);
    case DatabaseFile::Check::Integrity:
        return QStringLiteral("备份文件中的数据库未通过完整性检查：%1").arg(failure.detail);
    case DatabaseFile::Check::Version:
        return QStringLiteral("备份文件中的数据库结构版本 %1 不能由本程序打开").arg(failure.detail);
    }
    return failure.detail;
}

void moveOver(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(),
                            QFile::encodeName(to).toStdString(), error);
    if (error)
        throw ZipError(QStringLiteral("无法替换文件：%1（%2）")
                           .arg(to, QString::fromLocal8Bit(error.message().c_str())));
}

} // namespace

RestoreService::RestoreService(DataFolder folder, QString key, const Clock &clock)
    : m_folder(std::move(folder)), m_key(std::move(key)), m_clock(clock)
{
}

RestoreService::~RestoreService() = default;

ServiceOutcome RestoreService::failure(const QString &reason) const
{
    return {false, failureMessage(), reason};
}

ServiceOutcome RestoreService::check(const QString &archivePath)
{
    m_names.clear();
    m_unpacked = unpackFolderFor(m_folder);
    if (!m_unpacked->isValid())
        return failure(QStringLiteral("无法创建临时文件夹：%1").arg(m_unpacked->errorString()));
    const QString databaseName = QFileInfo(m_folder.databaseFile()).fileName();
    try {
        const QStringList names = ZipArchive::extractAll(archivePath, m_unpacked->path());
        if (!names.contains(databaseName))
            return failure(QStringLiteral("备份文件中没有数据库文件 %1").arg(databaseName));
        if (const auto refused = DatabaseFile::verify(m_unpacked->filePath(databaseName), m_key))
            return failure(refusalOf(*refused));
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
        for (const QString &journal : BackupService::journalNamesOf(databaseName)) {
            if (!m_names.contains(journal) && QFileInfo::exists(dbFolder + journal))
                staleJournals.append(journal);
        }

        std::vector<ZipArchive::Entry> replaced;
        for (const QString &name : m_names + staleJournals) {
            if (QFileInfo::exists(dbFolder + name))
                replaced.push_back({name, dbFolder + name});
        }
        if (!replaced.empty()) {
            QDir().mkpath(BackupService::bakFolder(m_folder));
            const QString backupPath = AutomaticBackup::freePath(
                m_folder, QStringLiteral("还原前自动备份"), m_clock.now());
            ZipArchive::create(backupPath, replaced);
            m_automaticBackup = backupPath;
        }

        for (const QString &journal : staleJournals) {
            if (!QFile::remove(dbFolder + journal))
                throw ZipError(QStringLiteral("无法删除：%1").arg(dbFolder + journal));
        }
        for (const QString &name : std::as_const(m_names))
            moveOver(m_unpacked->filePath(name), dbFolder + name);
    } catch (const ZipError &e) {
        return failure(e.message());
    }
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
    return failureMessage().section(u'\n', 0, 0) + u'\n' + QStringLiteral("原因：") + reason +
           u'\n' + QStringLiteral("当前数据没有任何改动。");
}

QString RestoreService::installFailureMessage(const QString &reason)
{
    return failureMessage() + u'\n' + QStringLiteral("原因：") + reason;
}

} // namespace lend
