// Stands in for lendmain in the link tests: listens for the close request of its program
// folder and quits on it, or ignores it with --stubborn. Built under the name lendmain, as only
// a process of that name is ever ended by force. Prints "ready" once it listens.
#include "core/services/mainprogramlink.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return 2;
    const bool stubborn = args.contains(QStringLiteral("--stubborn"));
    lend::MainProgramLink link(args.at(1));
    if (!link.listen([stubborn] {
            if (!stubborn)
                QCoreApplication::quit();
        }))
        return 3;
    QTextStream(stdout) << "ready" << Qt::endl;
    return QCoreApplication::exec();
}
