// Entry point of lendctl: the command line in, the command's exit status out.
#include "cli/arguments.h"
#include "cli/lendctl.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lendctl"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QList<QByteArray> words;
    for (int i = 1; i < argc; ++i)
        words << QByteArray(argv[i]);
    try {
        return lend::cli::run(lend::cli::decodeCommandLine(words), out, err);
    } catch (const lend::cli::UsageError &error) {
        err << error.message() << Qt::endl;
        return 2;
    }
}
