// Entry point of lendctl: the command line in, the command's exit status out.
#include "cli/lendctl.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lendctl"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return lend::cli::run(QCoreApplication::arguments().mid(1), out, err);
}
