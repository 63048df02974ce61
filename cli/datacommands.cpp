#include "cli/datacommands.h"

#include "core/common/appsettings.h"
#include "core/common/fileerror.h"
#include "core/common/fileops.h"
#include "core/store/datafolder.h"
#include "core/store/regiondatabase.h"

#include <QDir>
#include <QFileInfo>

namespace lend::cli {

namespace {

QString programFolderOf(const Arguments &args, const Context &context)
{
    if (args.positionals().isEmpty())
        return context.programFolder();
    if (context.programFolderGiven())
        throw UsageError(QStringLiteral("程序文件夹只能用 DIR 或 --dir 之一给出"));
    return QDir(args.positionals().first()).absolutePath();
}

// DB/ZYDB.dat with every table and the TPara row. An existing file is only opened (and its
// structure brought forward); one that does not open with the key is reported and left alone.
bool ensureDatabase(const DataFolder &folder, const QString &key, const Context &context)
{
    const QString path = folder.databaseFile();
    const bool existed = folder.databaseExists();
    try {
        folder.openOrCreate(key);
    } catch (const StoreError &error) {
        context.err() << QStringLiteral("lendctl: %1 无法使用：%2").arg(path, error.message())
                      << '\n';
        return false;
    }
    context.out() << (existed ? QStringLiteral("已存在：") : QStringLiteral("已创建：")) << path
                  << '\n';
    return true;
}

// DB/ZYDBSS.dat, copied from the program's own folder where the build puts it. The copy is
// made only from a file that opens with the key, so the customer editor can read it.
bool ensureRegionDatabase(const DataFolder &folder, const QString &sourceFolder, const QString &key,
                          const Context &context)
{
    const QString target = folder.regionDatabaseFile();
    const QString source = DataFolder(sourceFolder).regionDatabaseFile();
    const bool existed = QFileInfo::exists(target);
    const QString checked = existed ? target : source;
    if (!QFileInfo::exists(checked)) {
        context.err() << QStringLiteral("lendctl: 找不到地区数据库：%1").arg(checked) << '\n';
        return false;
    }
    try {
        RegionDatabase region(checked, key);
    } catch (const StoreError &error) {
        context.err() << QStringLiteral("lendctl: %1 无法使用：%2").arg(checked, error.message())
                      << '\n';
        return false;
    }
    if (existed) {
        context.out() << QStringLiteral("已存在：") << target << '\n';
        return true;
    }
    try {
        copyFileTo(source, target);
    } catch (const FileError &error) {
        context.err() << QStringLiteral("lendctl: %1").arg(error.message()) << '\n';
        return false;
    }
    context.out() << QStringLiteral("已复制：%1（来自 %2）").arg(target, source) << '\n';
    return true;
}

int runInit(const Arguments &args, const Context &context)
{
    const DataFolder folder(programFolderOf(args, context));
    const QString key = AppSettings::databaseKey();
    const bool database = ensureDatabase(folder, key, context);
    const bool region =
        ensureRegionDatabase(folder, context.environment().executableFolder, key, context);
    return database && region ? ExitSuccess : ExitFailure;
}

} // namespace

QList<Command> dataCommands()
{
    Command init;
    init.name = QStringLiteral("init");
    init.synopsis = QStringLiteral("[DIR]");
    init.summary = QStringLiteral("在程序文件夹中建立缺少的数据：DB/ZYDB.dat、DB/ZYDBSS.dat");
    init.details = QStringLiteral(
        "DIR 为程序文件夹（也可用 --dir 给出），默认为本程序所在的文件夹。\n"
        "已有的文件不会被覆盖；无法用设置中的数据库密钥打开的文件会被报告，退出状态为 1。");
    init.maxPositionals = 1;
    init.run = runInit;
    return {init};
}

} // namespace lend::cli
