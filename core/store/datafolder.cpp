#include "core/store/datafolder.h"

#include "core/store/schema.h"

#include <QDir>
#include <QFileInfo>

namespace lend {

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

Database DataFolder::openExisting(const QString &key) const
{
    Database db = Database::open(databaseFile(), key, Database::OpenMode::ExistingOnly);
    Schema::upgrade(db);
    return db;
}

} // namespace lend
