// fakeupdateserver: serves a folder as an update server on 127.0.0.1 for trying lendupdate and
// "lendctl update --server" by hand. Prints the base address, then runs until stopped.
#include "tools/fakeupdateserver/fakeupdateserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fakeupdateserver"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "在 127.0.0.1 上把 ROOT 文件夹当作升级服务器（ROOT/HcJD/UpdateCnt.txt 等）。"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("ROOT"), QStringLiteral("服务器的根文件夹"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("端口（默认任取空闲端口）"),
                                  QStringLiteral("PORT"), QStringLiteral("0"));
    const QCommandLineOption busy(QStringLiteral("busy"),
                                  QStringLiteral("正在发布：NowUpLoad.txt 总是存在"));
    const QCommandLineOption delay(QStringLiteral("delay"),
                                   QStringLiteral("每次应答前等待的毫秒数"), QStringLiteral("MS"),
                                   QStringLiteral("0"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("接受连接但从不应答"));
    const QCommandLineOption broken(
        QStringLiteral("broken"),
        QStringLiteral("只发送一半内容的请求路径（可多次给出），如 /HcJD/SQL/a.sql"),
        QStringLiteral("PATH"));
    parser.addOptions({port, busy, delay, silent, broken});
    parser.process(app);
    // Exactly one ROOT is required; otherwise help is printed and the program exits with code 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    lend::FakeUpdateServer server(parser.positionalArguments().first());
    server.setBusy(parser.isSet(busy));
    server.setSilent(parser.isSet(silent));
    // A delay that is not a number parses as 0, so answers go out at once.
    server.setDelay(std::chrono::milliseconds(parser.value(delay).toLongLong()));
    // Each --broken may be given several times, and each value must match a request path exactly
    // as decoded, e.g. /HcJD/SQL/a.sql.
    server.setBroken(parser.values(broken));
    QTextStream out(stdout);
    // The default port 0 takes a free port. If listening fails, the program exits with code 1 and
    // prints nothing to stdout.
    if (!server.start(static_cast<quint16>(parser.value(port).toUInt()))) {
        QTextStream(stderr) << "fakeupdateserver: cannot listen on 127.0.0.1:" << parser.value(port)
                            << '\n';
        return 1;
    }
    // The address is printed only after listening succeeds, so it carries the port actually bound.
    // Qt::endl flushes it so a caller reading stdout sees it at once.
    out << server.baseAddress() << Qt::endl;
    // Runs until the process is stopped; nothing here ends the event loop.
    return QCoreApplication::exec();
}
