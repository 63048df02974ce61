/*
 * Each target gets a File record whose flags track how far it got: hadOld once the current file is
 * renamed to the ".lendupdate-old" name, swapped once the ".lendupdate-new" file is renamed into
 * its place. abandon() walks the records backwards and undoes exactly what those flags say, while
 * finish() deletes the old names. Only finish() sets m_finished, so the destructor rolls back any
 * set that was not finished. stage() records the folders it creates so that abandon() can remove
 * them too.
 */
#include "core/services/stagedfiles.h"

#include "core/common/fileerror.h"
#include "core/common/fileops.h"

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
    // Collects the missing folders from the inside out, prepending each, so the list runs
    // outermost first: for "a/b/c/f" with only "a" present it is ["a/b", "a/b/c"]. They are
    // recorded only after mkpath succeeded.
    for (QString f = folder; !QFileInfo::exists(f) && !QDir(f).isRoot();
         f = QFileInfo(f).absolutePath())
        missing.prepend(f);
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("无法创建文件夹：%1").arg(folder));
    m_createdFolders += missing;
    // A staged file left by an earlier interrupted run would otherwise stand in the way.
    QFile::remove(staged);
    QSaveFile out(staged);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw FileError(QStringLiteral("无法写入 %1：%2").arg(staged, out.errorString()));
    // The new file keeps the permissions of the one it replaces (a program stays executable).
    if (QFileInfo::exists(target))
        QFile::setPermissions(staged, QFile::permissions(target));
    m_files.append({target, false, false, false});
}

void StagedFiles::stageFile(const QString &target, const QString &source)
{
    const QString staged = stagedName(target);
    QFile::remove(staged);
    // The rename fails across file systems, which is why the source must lie on the target's.
    if (!QFile::rename(source, staged) || !syncPath(staged))
        throw FileError(QStringLiteral("无法写入 %1").arg(staged));
    m_files.append({target, false, false, false});
}

void StagedFiles::stageRemoval(const QString &target)
{
    m_files.append({target, false, false, true});
}

void StagedFiles::swap()
{
    QStringList folders;
    for (File &file : m_files) {
        const QString folder = QFileInfo(file.target).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
        const QString old = oldName(file.target);
        // A dangling symlink does not "exist", yet it still occupies the name and must go aside.
        if (QFileInfo::exists(file.target) || QFileInfo(file.target).isSymLink()) {
            // An old name left by an earlier run would make the rename fail.
            QFile::remove(old);
            if (!QFile::rename(file.target, old))
                abandonAndThrow(QStringLiteral("无法替换 %1").arg(file.target));
            file.hadOld = true;
        }
        // A removal ends here: hadOld lets abandon() restore it, and there is no staged file to
        // move in.
        if (file.removal)
            continue;
        if (!QFile::rename(stagedName(file.target), file.target))
            abandonAndThrow(QStringLiteral("无法替换 %1").arg(file.target));
        file.swapped = true;
    }
    // The renames reach the disk before the caller reports success.
    for (const QString &folder : std::as_const(folders)) {
        // Each folder is synced once, however many targets it holds.
        if (!syncPath(folder))
            abandonAndThrow(QStringLiteral("无法写入文件夹 %1").arg(folder));
    }
}

void StagedFiles::finish()
{
    for (const File &file : std::as_const(m_files)) {
        if (file.hadOld)
            QFile::remove(oldName(file.target));
    }
    // The removals of the old names are synced as well; failures are ignored here because the new
    // files are already in place.
    for (const File &file : std::as_const(m_files))
        syncPath(QFileInfo(file.target).absolutePath());
    m_files.clear();
    m_createdFolders.clear();
    m_finished = true;
}

// The message is made before the files are put back: putting them back forgets the list the
// message was taken from.
void StagedFiles::abandonAndThrow(const QString &message)
{
    abandon();
    throw FileError(message);
}

void StagedFiles::abandon()
{
    // Undoes the newest step first; clearing the flags keeps each step from being undone twice.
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
        if (!file.removal)
            QFile::remove(stagedName(file.target));
    }
    m_files.clear();
    // Innermost first, and rmdir removes only empty folders, so a folder that holds other files
    // stays.
    for (auto it = m_createdFolders.crbegin(); it != m_createdFolders.crend(); ++it)
        QDir().rmdir(*it);
    m_createdFolders.clear();
}

} // namespace lend
