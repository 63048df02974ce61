#include "core/store/datafolder.h"

#include "core/store/schema.h"

#include "core/common/fileerror.h"
#include "core/common/fileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lend {

namespace {

// Writes every table, index and value of the 1 KiB-page book into a new file with the current
// page size (the same key and cipher settings), then puts it in the book's place.
void convertLegacyPages(const QString &path, const QString &key)
{
    const QString converted = path + QStringLiteral(".convert");
    QFile::remove(converted);
    // The book's connection may not create files, so the attached one starts as an empty file.
    if (QFile empty(converted); !empty.open(QIODevice::WriteOnly))
        throw StoreError(QStringLiteral("无法创建：%1（%2）").arg(converted, empty.errorString()));
    {
        Database legacy = Database::openWithPageSize(path, key, Database::kLegacyPageSize);
        const qint64 version = [&legacy] {
            Statement st = legacy.prepare(QStringLiteral("PRAGMA user_version"));
            return st.step() ? st.integer(0) : 0;
        }();
        legacy.prepare(QStringLiteral("ATTACH DATABASE ? AS converted KEY ?"))
            .bind(1, converted)
            .bind(2, key)
            .exec();
        legacy.execScript(QStringLiteral("PRAGMA converted.cipher_compatibility = 3; "
                                         "PRAGMA converted.cipher_page_size = %1; "
                                         "SELECT sqlcipher_export('converted'); "
                                         "PRAGMA converted.user_version = %2; "
                                         "DETACH DATABASE converted;")
                              .arg(Database::kPageSize)
                              .arg(version));
    }
    if (!syncPath(converted) || !QFile::remove(path) || !QFile::rename(converted, path) ||
        !syncPath(QFileInfo(path).absolutePath()))
        throw StoreError(QStringLiteral("无法转换数据库文件：%1").arg(path));
}

} // namespace

DataFolder::DataFolder(QString programPath) : m_programPath(std::move(programPath))
{
    if (!m_programPath.endsWith(u'/'))
        m_programPath += u'/';
}

bool DataFolder::databaseExists() const
{
    return QFileInfo::exists(databaseFile());
}

Database DataFolder::openOrCreate(const QString &key) const
{
    if (databaseExists())
        return openExisting(key);
    if (!QDir().mkpath(dbFolder()))
        throw StoreError(QStringLiteral("无法创建数据文件夹：%1").arg(dbFolder()));
    // Build the new file under a temporary name so an interrupted creation never leaves a
    // half-made database where the program would take it for a real one.
    const QString building = databaseFile() + QStringLiteral(".new");
    QFile::remove(building);
    {
        Database db = Database::open(building, key, Database::OpenMode::CreateIfMissing);
        Schema::create(db, QStringLiteral(LEND_RELEASE));
    }
    if (!QFile::rename(building, databaseFile()))
        throw StoreError(QStringLiteral("无法创建数据库文件：%1").arg(databaseFile()));
    return openExisting(key);
}

QString DataFolder::pageConversionBackupFile() const
{
    return m_programPath + QStringLiteral("Bak/ZYDB-1KiB页面转换前.dat");
}

Database DataFolder::openExisting(const QString &key) const
{
    std::optional<Database> db;
    try {
        db.emplace(Database::open(databaseFile(), key, Database::OpenMode::ExistingOnly));
    } catch (const StoreError &error) {
        if (error.kind() == StoreError::Kind::Busy ||
            !Database::hasLegacyPages(databaseFile(), key))
            throw;
        // Backup first: the book as it was stays in Bak/ until someone removes it.
        const QString base = pageConversionBackupFile();
        QString backup = base;
        for (int n = 2; QFileInfo::exists(backup); ++n)
            backup = base.chopped(4) + QStringLiteral("-%1.dat").arg(n);
        try {
            QDir().mkpath(QFileInfo(backup).path());
            copyFileTo(databaseFile(), backup);
        } catch (const FileError &copyError) {
            throw StoreError(copyError.message());
        }
        if (!syncPath(backup) || !syncPath(QFileInfo(backup).path()))
            throw StoreError(QStringLiteral("无法写入：%1").arg(backup));
        convertLegacyPages(databaseFile(), key);
        db.emplace(Database::open(databaseFile(), key, Database::OpenMode::ExistingOnly));
    }
    Schema::upgrade(*db);
    return std::move(*db);
}

} // namespace lend
