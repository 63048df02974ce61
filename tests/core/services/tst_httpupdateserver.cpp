/*
 * Runs HttpUpdateServer against a local FakeUpdateServer that serves files from a temporary
 * folder. Each test writes files under the folder, starts the fake, fetches through
 * HttpUpdateServer and checks both the result and the request paths the fake recorded. The fake
 * can cut a file short, redirect under a prefix or stay silent, which covers failed downloads,
 * followed redirects and the timeout. The last tests check hostResolves and addressOf without
 * fetching anything.
 */
#include "core/services/httpupdateserver.h"
#include "tests/support/updatefixture.h"
#include "tools/fakeupdateserver/fakeupdateserver.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lend;
using namespace lend::test;
using namespace std::chrono_literals;

class TestHttpUpdateServer : public QObject
{
    Q_OBJECT

private slots:
    void fetchesFilesBelowTheBase_data();
    void fetchesFilesBelowTheBase();
    void silentServerEndsAfterTheTimeout();
    void hostResolvesOnlyForWebAddresses_data();
    void hostResolvesOnlyForWebAddresses();
    void addressesArePercentEncoded();
};

void TestHttpUpdateServer::fetchesFilesBelowTheBase_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");

    // An empty prefix points the client straight at the served folder.
    QTest::newRow("a file") << ""
                            << "HcJD/UpdateCnt.txt" << true;
    // A Chinese name with a blank must reach the server encoded and still find the file.
    QTest::newRow("a file with a Chinese name and a blank") << ""
                                                            << "HcJD/CLIENT/说明 1.txt" << true;
    QTest::newRow("a missing file") << ""
                                    << "HcJD/SQL/none.sql" << false;
    // The fake is told below to break this file, so its transfer ends early and the fetch must
    // report failure rather than return partial bytes.
    QTest::newRow("a file cut short") << ""
                                      << "HcJD/SQL/broken.sql" << false;
    // The "moved/" prefix makes the fake redirect, and the fetch must follow it to the real file.
    QTest::newRow("redirected") << "moved/"
                                << "HcJD/UpdateCnt.txt" << true;
    QTest::newRow("redirected to a missing file") << "moved/"
                                                  << "HcJD/SQL/none.sql" << false;
}

void TestHttpUpdateServer::fetchesFilesBelowTheBase()
{
    QFETCH(QString, prefix);
    QFETCH(QString, path);
    QFETCH(bool, found);
    QTemporaryDir root;
    // 300 KiB of padding makes each large file arrive in more than one piece, so the progress
    // callback is exercised beyond a single report.
    const QByteArray big(300 * 1024, 'x');
    writeBytes(root.filePath("HcJD/UpdateCnt.txt"), "2026010101[SQL]a.sql\ta.sql\r\n" + big);
    writeBytes(root.filePath("HcJD/CLIENT/说明 1.txt"), "说明");
    writeBytes(root.filePath("HcJD/SQL/broken.sql"), big);
    FakeUpdateServer fake(root.path());
    fake.setBroken({"/HcJD/SQL/broken.sql"});
    QVERIFY(fake.start());

    // The prefix is added to the fake's base address, so the redirecting rows ask a path the fake
    // does not serve directly.
    HttpUpdateServer server(fake.baseAddress() + prefix, 5s);
    qint64 lastReceived = -1;
    qint64 lastTotal = -1;
    // The callback keeps only the latest report; after a successful fetch both values must equal
    // the file size.
    const std::optional<QByteArray> bytes = server.fetch(path, [&](qint64 received, qint64 total) {
        lastReceived = received;
        lastTotal = total;
    });
    QCOMPARE(bytes.has_value(), found);
    if (found) {
        QCOMPARE(*bytes, readBytes(root.filePath(path)));
        QCOMPARE(lastReceived, bytes->size());
        QCOMPARE(lastTotal, bytes->size());
    }
    // In every row, including the failing ones, the last request the fake saw is the file's own
    // path, so redirects end at the file and failures are not followed by a different request.
    QCOMPARE(fake.requests().last(), "/" + path);
}

void TestHttpUpdateServer::silentServerEndsAfterTheTimeout()
{
    QTemporaryDir root;
    writeBytes(root.filePath("HcJD/UpdateCnt.txt"), "list");
    FakeUpdateServer fake(root.path());
    // A silent fake accepts the request but never answers, so only the 300 ms timeout can end the
    // fetch.
    fake.setSilent(true);
    QVERIFY(fake.start());
    HttpUpdateServer server(fake.baseAddress(), 300ms);
    QVERIFY(!server.fetch("HcJD/UpdateCnt.txt", {}).has_value());
    // Exactly one request is recorded, so the client does not retry after the timeout.
    QCOMPARE(fake.requests(), QStringList{"/HcJD/UpdateCnt.txt"});
}

void TestHttpUpdateServer::hostResolvesOnlyForWebAddresses_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("resolves");
    // A numeric address counts as resolving even though nothing listens on port 1, so hostResolves
    // looks only at the host name, not at a connection.
    QTest::newRow("http to an address") << "http://127.0.0.1:1/" << true;
    QTest::newRow("https to localhost") << "https://localhost/update" << true;
    // Only http and https bases resolve; another scheme or a bare word does not.
    QTest::newRow("another scheme") << "ftp://127.0.0.1/" << false;
    QTest::newRow("no address") << "update" << false;
    // A name under the ".invalid" domain never resolves, so a web scheme alone is not enough.
    QTest::newRow("a name that never resolves") << "http://host.invalid/" << false;
}

void TestHttpUpdateServer::hostResolvesOnlyForWebAddresses()
{
    QFETCH(QString, base);
    HttpUpdateServer server(base, 5s);
    QTEST(server.hostResolves(), "resolves");
}

void TestHttpUpdateServer::addressesArePercentEncoded()
{
    // The one-argument constructor is used here, since no fetch is made and the timeout does not
    // matter.
    const HttpUpdateServer server("http://127.0.0.1:8080/update");
    // The blank, "#" and "?" in a file name are escaped, so they stay part of the path instead of
    // starting a fragment or a query.
    QCOMPARE(server.addressOf("HcJD/CLIENT/a b#?.txt").toString(QUrl::FullyEncoded),
             "http://127.0.0.1:8080/update/HcJD/CLIENT/a%20b%23%3F.txt");
}

QTEST_GUILESS_MAIN(TestHttpUpdateServer)
#include "tst_httpupdateserver.moc"
