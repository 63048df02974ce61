// fakegateway: the stand-in text-message gateway on 127.0.0.1, for trying the send window by
// hand. Prints the address to put into the settings file, then one line per request with the
// values it carried; answers with the scripted answers in order, then accepts every message.
//
//   fakegateway [--port N] [--balance N] [--answer TEXT]... [--silent]
//
// --answer TEXT  the next answer's body text ("0", "-4:违法", "-5", "Service Unavailable")
// --silent       the next request gets no answer at all
#include "fakegateway.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using lend::test::FakeAnswer;
using lend::test::FakeGateway;
using lend::test::FakeRequest;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A stand-in text-message gateway on 127.0.0.1 that prints every request."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port (0: a free one)."),
                                  QStringLiteral("N"), QStringLiteral("8081"));
    const QCommandLineOption balance(QStringLiteral("balance"),
                                     QStringLiteral("Messages left, for balance queries."),
                                     QStringLiteral("N"), QStringLiteral("100"));
    const QCommandLineOption answer(QStringLiteral("answer"),
                                    QStringLiteral("Body text of the next answer (repeatable)."),
                                    QStringLiteral("TEXT"));
    const QCommandLineOption silent(QStringLiteral("silent"),
                                    QStringLiteral("Leave the request after the answers "
                                                   "unanswered."));
    parser.addOptions({port, balance, answer, silent});
    parser.process(app);

    FakeGateway gateway(parser.value(port).toUShort());
    QTextStream out(stdout);
    if (!gateway.isListening()) {
        QTextStream(stderr) << "fakegateway: cannot listen on port " << parser.value(port) << '\n';
        return 1;
    }
    gateway.setBalance(parser.value(balance).toInt());
    for (const QString &text : parser.values(answer))
        gateway.script(FakeAnswer::code(text));
    if (parser.isSet(silent))
        gateway.script(FakeAnswer::silent());

    out << "gateway address: " << gateway.address() << '\n'
        << "put it into the settings file as\n[sms]\ngateway=" << gateway.address() << '\n';
    out.flush();
    QObject::connect(&gateway, &FakeGateway::requestReceived, &app,
                     [&out](const FakeRequest &request) {
        out << request.method << ' ' << request.target << '\n';
        if (request.isBalance())
            out << "  balance query for " << request.value("CORPID") << '/'
                << request.value("USERNAME") << '\n';
        else
            out << "  to " << request.value("MOBILE") << ": " << request.value("CONTENT") << '\n';
        out.flush();
    });
    return app.exec();
}
