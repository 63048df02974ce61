#include "core/services/stagedfiles.h"

#include "core/common/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace lend {

StagedFiles::~StagedFiles()
{
    if (!m_finished)
        abandon();
}

QString StagedFiles::stagedName(const QString &target)
{
    return target + QStringLiteral(".lendupdate-new");
}

QString StagedFiles::oldName(const QString &target)
{
    return target + QStringLiteral(".lendupdate-old");
}

void StagedFiles::stage(const QString &target, const QByteArray &bytes)
{
    const QString staged = stagedName(target);
    const QString folder = QFileInfo(target).absolutePath();
    QStringList missing;
    for (QString f = folder; !QFileInfo::exists(f) && !QDir(f).isRoot();
         f = QFileInfo(f).absolutePath())
        missing.prepend(f);
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("无法创建文件夹：%1").arg(folder));
    m_createdFolders += missing;
    QFile::remove(staged);
    QSaveFile out(staged);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw FileError(QStringLiteral("无法写入 %1：%2").arg(staged, out.errorString()));
    // The new file keeps the permissions of the one it replaces (a program stays executable).
    if (QFileInfo::exists(target))
        QFile::setPermissions(staged, QFile::permissions(target));
    m_files.append({target, false, false});
}

void StagedFiles::swap()
{
    for (File &file : m_files) {
        const QString old = oldName(file.target);
        if (QFileInfo::exists(file.target) || QFileInfo(file.target).isSymLink()) {
            QFile::remove(old);
            if (!QFile::rename(file.target, old)) {
                abandon();
                throw FileError(QStringLiteral("无法替换 %1").arg(file.target));
            }
            file.hadOld = true;
        }
        if (!QFile::rename(stagedName(file.target), file.target)) {
            abandon();
            throw FileError(QStringLiteral("无法替换 %1").arg(file.target));
        }
        file.swapped = true;
    }
}

void StagedFiles::finish()
{
    for (const File &file : std::as_const(m_files)) {
        if (file.hadOld)
            QFile::remove(oldName(file.target));
    }
    m_files.clear();
    m_createdFolders.clear();
    m_finished = true;
}

void StagedFiles::abandon()
{
    for (auto it = m_files.rbegin(); it != m_files.rend(); ++it) {
        File &file = *it;
        if (file.swapped) {
            QFile::remove(file.target);
            file.swapped = false;
        }
        if (file.hadOld) {
            QFile::rename(oldName(file.target), file.target);
            file.hadOld = false;
        }
        QFile::remove(stagedName(file.target));
    }
    m_files.clear();
    for (auto it = m_createdFolders.crbegin(); it != m_createdFolders.crend(); ++it)
        QDir().rmdir(*it);
    m_createdFolders.clear();
}

} // namespace lend
