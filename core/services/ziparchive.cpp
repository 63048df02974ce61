/*
 * Wraps libzip for backup archives: writing files under bare names into a new archive, and
 * unpacking an archive only after all its entries pass strict checks. Reading opens the archive
 * with consistency checks, then checkedNames vets every entry (bare name, no duplicate, no Unix
 * link) before unpackedSize sums the recorded sizes or extractAll checks them against a bound and
 * writes each entry. Writing fills a .part file beside the target, closes it (which is when libzip
 * writes), syncs it, renames it over the target and syncs the folder. Every failure leaves as a
 * ZipError, and ArchivePtr discards an archive still open when one is thrown.
 */
#include "core/services/ziparchive.h"

#include "core/common/fileops.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <filesystem>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace lend {

namespace {

// Turns the error code that zip_open reports into text; the error struct is initialised and
// finished around the lookup so its storage is released.
QString zipMessage(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// The archive's last error as text, for failures after it opened.
QString archiveMessage(zip_t *archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

// zip_discard closes without writing anything, so an archive abandoned by an exception changes no
// file.
struct Discarder
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, Discarder>;

// Closes an entry opened for reading when the reader leaves, on success or on a throw.
struct FileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

ArchivePtr openForReading(const QString &path)
{
    int code = 0;
    // ZIP_CHECKCONS has libzip check the archive's consistency when opening, so a damaged file is
    // refused here rather than midway through extraction.
    zip_t *raw = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!raw)
        throw ZipError(QStringLiteral("无法读取备份文件：%1").arg(zipMessage(code)));
    return ArchivePtr(raw);
}

QStringList checkedNames(zip_t *archive)
{
    // Names are returned in index order, so names[i] is entry i; unpackedSize and extractAll rely
    // on this when they stat and extract by index.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    QStringList names;
    QSet<QString> seen;
    for (zip_int64_t i = 0; i < count; ++i) {
        // ZIP_FL_ENC_GUESS lets libzip guess the stored encoding and hand back the name as UTF-8.
        const char *raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            throw ZipError(QStringLiteral("无法读取备份文件：%1").arg(archiveMessage(archive)));
        const QString name = QString::fromUtf8(raw);
        if (!ZipArchive::isBareFileName(name))
            throw ZipError(
                QStringLiteral("备份文件含有不允许的条目（只能是不带文件夹的文件名）：%1")
                    .arg(name));
        // Two entries with one name would be written to the same file in extractAll, the later one
        // overwriting the earlier.
        if (seen.contains(name))
            throw ZipError(QStringLiteral("备份文件含有重复的条目：%1").arg(name));
        // An entry written from a symbolic link (its Unix mode in the external attributes) is
        // no data file of the program and is refused.
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // The top 16 bits of the external attributes hold the Unix mode only when the entry was
        // made on Unix; if the attributes cannot be read, the entry is let through.
        if (zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(i), 0, &system,
                                             &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK)
            throw ZipError(QStringLiteral("备份文件含有链接条目：%1").arg(name));
        seen.insert(name);
        names.append(name);
    }
    return names;
}

zip_stat_t statOf(zip_t *archive, zip_uint64_t index)
{
    // Both the size bound and the completeness check compare against stat.size, so an entry
    // without a recorded size is refused.
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0)
        throw ZipError(archiveMessage(archive));
    if (!(stat.valid & ZIP_STAT_SIZE))
        throw ZipError(
            QStringLiteral("备份文件条目没有大小：%1").arg(QString::fromUtf8(stat.name)));
    return stat;
}

void extractEntry(zip_t *archive, zip_uint64_t index, const QString &targetPath)
{
    const zip_stat_t stat = statOf(archive, index);
    // Flags 0 open the entry decompressed, so the bytes read are the file's own.
    std::unique_ptr<zip_file_t, FileCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        throw ZipError(archiveMessage(archive));
    QFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ZipError(QStringLiteral("无法写入：%1（%2）").arg(targetPath, target.errorString()));
    // A 64 KiB buffer on the stack; an entry of any size is copied through it piece by piece.
    char buffer[1 << 16];
    zip_uint64_t total = 0;
    for (;;) {
        // libzip checks the entry's CRC when the last byte has been read.
        const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
        if (n < 0)
            throw ZipError(QString::fromUtf8(zip_file_strerror(entry.get())));
        if (n == 0)
            break;
        total += static_cast<zip_uint64_t>(n);
        // The size the directory gave was checked against the bound: no more is written.
        if (total > stat.size)
            throw ZipError(QStringLiteral("备份文件条目大于其记录的大小：%1").arg(targetPath));
        if (target.write(buffer, n) != n)
            throw ZipError(
                QStringLiteral("无法写入：%1（%2）").arg(targetPath, target.errorString()));
    }
    // An entry that ends before its recorded size is refused as well as one that runs past it.
    if (total != stat.size)
        throw ZipError(QStringLiteral("备份文件条目不完整：%1").arg(targetPath));
    // The file is flushed and synced before the next entry is written; QFile closes it when it
    // leaves scope.
    if (!target.flush() || !syncFile(target))
        throw ZipError(QStringLiteral("无法写入：%1（%2）").arg(targetPath, target.errorString()));
}

} // namespace

bool ZipArchive::isBareFileName(const QString &name)
{
    // Refuses empty names, "." and "..", either path separator and NUL; an absolute path starts
    // with a separator and is refused too. "DB.dat" passes, "Bak/DB.dat" does not.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

void ZipArchive::create(const QString &targetPath, const std::vector<Entry> &entries,
                        const Progress &progress)
{
    // An empty list is refused before any file is touched.
    if (entries.empty())
        throw ZipError(QStringLiteral("没有可备份的文件"));
    const QFileInfo target(targetPath);
    const QString partPrefix = target.fileName() + u'.';
    // Part files of any archive whose writer was killed.
    removeLeftoversOfEndedRuns(target.absolutePath(), QStringLiteral("*."),
                               QStringLiteral(".part"));
    // The part file's name starts with the target's file name and a dot and ends in .part; its
    // middle comes from runOwnedName.
    const QString partPath =
        target.absolutePath() + u'/' + runOwnedName(partPrefix, QStringLiteral(".part"));
    // Removes any file already under that name, so the truncating open starts from nothing.
    QFile::remove(partPath);
    int code = 0;
    zip_t *raw =
        zip_open(QFile::encodeName(partPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!raw)
        throw ZipError(QStringLiteral("无法创建备份文件：%1").arg(zipMessage(code)));
    ArchivePtr archive(raw);
    for (const Entry &e : entries) {
        zip_source_t *source =
            zip_source_file(archive.get(), QFile::encodeName(e.sourcePath).constData(), 0, -1);
        if (!source)
            throw ZipError(
                QStringLiteral("%1：%2").arg(e.sourcePath, archiveMessage(archive.get())));
        const zip_int64_t index = zip_file_add(archive.get(), e.name.toUtf8().constData(), source,
                                               ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // A source that zip_file_add refused is still ours and must be freed here.
            zip_source_free(source);
            throw ZipError(
                QStringLiteral("%1：%2").arg(e.sourcePath, archiveMessage(archive.get())));
        }
        // Encrypted database files do not compress; deflating them only costs time.
        if (e.name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive))
            zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_STORE,
                                     0);
    }
    // The copy lives until zip_close returns, so the state pointer handed to libzip stays valid;
    // the lambda captures nothing and so converts to the plain function pointer libzip needs.
    Progress report = progress;
    if (report) {
        zip_register_progress_callback_with_state(
            archive.get(), 0.01,
            [](zip_t *, double done, void *state) {
            (*static_cast<const Progress *>(state))(done);
            },
            nullptr, &report);
    }
    // zip_close writes the whole archive; on failure the archive is still ours to discard.
    if (zip_close(archive.get()) != 0) {
        const QString reason = archiveMessage(archive.get());
        QFile::remove(partPath);
        throw ZipError(QStringLiteral("无法写入备份文件：%1").arg(reason));
    }
    // A successful zip_close has already freed the archive, so the pointer is released to keep
    // Discarder from touching it.
    archive.release();
    // The part file reaches the disk before the rename, so the target name never points at an
    // archive that is not yet written.
    if (!syncPath(partPath)) {
        QFile::remove(partPath);
        throw ZipError(QStringLiteral("无法写入备份文件：%1").arg(partPath));
    }
    std::error_code error;
    // std::filesystem::rename replaces an existing target in one step, so a reader sees either the
    // old archive or the new one.
    std::filesystem::rename(QFile::encodeName(partPath).toStdString(),
                            QFile::encodeName(targetPath).toStdString(), error);
    if (error) {
        QFile::remove(partPath);
        throw ZipError(QStringLiteral("无法写入备份文件：%1")
                           .arg(QString::fromLocal8Bit(error.message().c_str())));
    }
    // The new name reaches the disk before success is reported.
    if (!syncPath(target.absolutePath()))
        throw ZipError(QStringLiteral("无法写入备份文件：%1").arg(targetPath));
}

qint64 ZipArchive::unpackedSize(const QString &archivePath)
{
    ArchivePtr archive = openForReading(archivePath);
    const QStringList names = checkedNames(archive.get());
    // The sum saturates: with total at max − 10 and a 20-byte entry, max is returned rather than
    // an overflowed value.
    qint64 total = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const zip_uint64_t size = statOf(archive.get(), static_cast<zip_uint64_t>(i)).size;
        if (size > zip_uint64_t(std::numeric_limits<qint64>::max() - total))
            return std::numeric_limits<qint64>::max();
        total += static_cast<qint64>(size);
    }
    return total;
}

QStringList ZipArchive::extractAll(const QString &archivePath, const QString &folder,
                                   qint64 maxUnpackedBytes)
{
    ArchivePtr archive = openForReading(archivePath);
    const QStringList names = checkedNames(archive.get());
    qint64 total = 0;
    // Every size is checked before any entry is written. With a 100 MiB bound and entries of 60
    // and 50 MiB, the total reaches 110 MiB at the second entry and the call throws with nothing
    // unpacked.
    for (qsizetype i = 0; i < names.size(); ++i) {
        const zip_uint64_t size = statOf(archive.get(), static_cast<zip_uint64_t>(i)).size;
        // A single entry larger than the bound jumps the total to bound + 1, which the next line
        // refuses.
        total = size > zip_uint64_t(maxUnpackedBytes) ? maxUnpackedBytes + 1
                                                      : total + static_cast<qint64>(size);
        // The message rounds the bound up to whole MiB, so a 1.5 MiB bound shows as 2.
        if (total > maxUnpackedBytes)
            throw ZipError(QStringLiteral("备份文件解压后过大（超过 %1 MB），不是本系统的备份文件")
                               .arg((maxUnpackedBytes + (1 << 20) - 1) >> 20));
    }
    for (qsizetype i = 0; i < names.size(); ++i)
        extractEntry(archive.get(), static_cast<zip_uint64_t>(i), folder + u'/' + names[i]);
    return names;
}

} // namespace lend
