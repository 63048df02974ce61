/*
 * These helpers wrap POSIX calls and Qt file classes. They sync open files and paths with fsync,
 * and remove leftover files tagged with a process number once that process is gone, checked with a
 * null signal. They also copy a file in chunks through QSaveFile and take an attachment type from
 * a file name. copyFileTo throws FileError; the other helpers report failure through their return
 * value.
 */
#include "core/common/fileops.h"

#include "core/common/fileerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <limits>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace lend {

bool syncFile(QFile &file)
{
    // flush first moves Qt's own buffer into the kernel; fsync alone would miss bytes still held
    // by QFile.
    return file.flush() && ::fsync(file.handle()) == 0;
}

QString runOwnedName(const QString &prefix, const QString &suffix)
{
    return prefix + QString::number(QCoreApplication::applicationPid()) + suffix;
}

int removeLeftoversOfEndedRuns(const QString &folder, const QString &prefix, const QString &suffix)
{
    // Prefix and suffix are turned into regular expressions around a captured run of one to ten
    // digits, and anchoring makes the whole name match. Example: with prefix "tmp-" and suffix
    // ".part", "tmp-4211.part" matches and captures 4211.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::wildcardToRegularExpression(
            prefix, QRegularExpression::UnanchoredWildcardConversion) +
        QStringLiteral("([0-9]{1,10})") +
        QRegularExpression::wildcardToRegularExpression(
            suffix, QRegularExpression::UnanchoredWildcardConversion)));
    QDir dir(folder);
    int removed = 0;
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = pattern.match(entry.fileName());
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        // A process that runs (or belongs to another user) answers the null signal.
        if (pid > 0 && pid <= std::numeric_limits<pid_t>::max() &&
            (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH))
            continue;
        // A real folder is removed with its contents; a symbolic link, even one to a folder, is
        // removed as a link only, so its target stays.
        const bool gone = entry.isDir() && !entry.isSymLink()
                              ? QDir(entry.filePath()).removeRecursively()
                              : QFile::remove(entry.filePath());
        // Entries that could not be removed are not counted and stay for a later run.
        removed += gone ? 1 : 0;
    }
    return removed;
}

bool syncPath(const QString &path)
{
    // Opening read-only is enough for fsync, which also works on a folder to commit its entries;
    // O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

void copyFileTo(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
    // The copy goes through a fixed 64 KiB buffer whatever the file size, and a short write counts
    // as a failure.
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            throw FileError(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
        if (got == 0)
            break;
        if (out.write(buffer, got) != got)
            throw FileError(QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
    }
    // The target is untouched until commit; if an exception is thrown before it, QSaveFile
    // discards its temporary file.
    if (!out.commit())
        throw FileError(QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
}

QString extensionAfterDots(const QString &path)
{
    // Both separators count, so a native Windows path gives its file name too.
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString name = path.mid(slash + 1);
    // Each pass removes everything up to and including the first dot. With no dot left, indexOf
    // gives -1 and remove(0, 0) does nothing. Example: "a.b.c.d.pdf" gives "d.pdf".
    for (int i = 0; i < 3; ++i)
        name.remove(0, name.indexOf(QLatin1Char('.')) + 1);
    return name;
}

} // namespace lend
