/*
 * Builds what every command shares: the executable folder, the global --dir and --now options, and
 * a Context that resolves them once.
 */
#include "cli/command.h"

#include <QCoreApplication>
#include <QDir>

namespace lend::cli {

Environment Environment::ofApplication()
{
    return {QCoreApplication::applicationDirPath()};
}

QList<OptionDef> globalOptions()
{
    return {
        {QStringLiteral("dir"), QStringLiteral("DIR"),
         QStringLiteral("程序文件夹（其中的 DB/ 放数据），默认为本程序所在的文件夹")},
        {QStringLiteral("now"), QStringLiteral("\"YYYY-MM-DD[ HH:MM:SS]\""),
         QStringLiteral("当作“现在”的时间，默认取系统时钟")},
    };
}

Context::Context(QTextStream &out, QTextStream &err, const Environment &environment,
                 const Arguments &args)
    : m_out(out), m_err(err), m_environment(environment)
{
    m_programFolderGiven = args.isSet(QStringLiteral("dir"));
    // QDir::absolutePath resolves a relative --dir against the current working directory.
    m_programFolder =
        QDir(m_programFolderGiven ? args.text(QStringLiteral("dir")) : environment.executableFolder)
            .absolutePath();
    // The Context owns the clock it makes, so a reference from clock() stays valid only while the
    // Context lives.
    if (args.isSet(QStringLiteral("now")))
        m_clock = std::make_unique<FixedClock>(args.dateTime(QStringLiteral("now")));
    else
        m_clock = std::make_unique<SystemClock>();
}

} // namespace lend::cli
