/*
 * Tests SmsAccount and SmsAccountFile. It covers the account file's exact bytes and read-back,
 * password scrambling in both directions, owner-only permissions, how leniently the file is read,
 * and the order in which an incomplete account is refused. Every test works on one file path
 * inside a temporary folder that lives as long as the test object. init deletes that file before
 * each test, so no case sees the file left by an earlier one.
 */
#include "core/services/smsaccount.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;

// Needed so SmsAccount can be a QTest data column and pass through QFETCH.
Q_DECLARE_METATYPE(lend::SmsAccount)

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares like an empty
// one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from this helper only, not from the calling test: a failed write is
// recorded, but the caller carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Holds all nine owner, group and other bits. Masking with it leaves out the separate user bits Qt
// also reports, so the comparison sees only these.
constexpr auto kEveryUserBit =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

class TestSmsAccount : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return SmsAccountFile::path(m_dir.path() + u'/'); }

private slots:
    void init()
    {
        // Each test starts with no account file, so rows that write nothing read a missing file.
        QFile::remove(path());
        QVERIFY(m_dir.isValid());
    }

    // The password is its GBK bytes in hexadecimal, substituted and swapped in pairs.
    void passwordScrambling_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("stored");
        QTest::newRow("letters") << "AB"
                                 << "P535";
        QTest::newRow("Chinese and a digit") << "密码1"
                                             << "N88138WQPN";
        QTest::newRow("empty") << ""
                               << "";
    }
    void passwordScrambling()
    {
        QFETCH(QString, password);
        QFETCH(QString, stored);
        // Checking both directions makes each row also prove the scramble round-trips.
        QCOMPARE(SmsAccountFile::scramblePassword(password), stored);
        QCOMPARE(SmsAccountFile::unscramblePassword(stored), password);
    }

    void writtenFileAndReadBack()
    {
        const SmsAccount account{QStringLiteral("1001"), QStringLiteral("催款"),
                                 QStringLiteral("AB")};
        SmsAccountFile::write(path(), account);
        // These are the exact bytes: the section and key spelling, CRLF line ends, the user name
        // as the non-UTF-8 bytes shown, and the scrambled password.
        QCOMPARE(
            contents(path()),
            QByteArray("[comm]\r\nEntID=1001\r\nUsername=\xB4\xDF\xBF\xEE\r\nuserPass=P535\r\n"));
        QCOMPARE(SmsAccountFile::read(path()), account);
    }

    // The scrambled password is readable by the owner alone, also when an older file was not.
    void ownerOnly_data()
    {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("new file") << false;
        QTest::newRow("older file open to everyone") << true;
    }
    void ownerOnly()
    {
        QFETCH(bool, olderFile);
        // An older file with every permission bit set shows that writing tightens existing
        // permissions, not only those of a new file.
        if (olderFile) {
            writeFile(path(), "[comm]\r\nEntID=old\r\n");
            QVERIFY(QFile::setPermissions(path(), kEveryUserBit));
        }
        SmsAccountFile::write(path(),
                              {QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("p")});
        QCOMPARE(QFile::permissions(path()) & kEveryUserBit, kOwnerOnly);
        // The old EntID is gone, so the write replaced the old content rather than merging with
        // it.
        QCOMPARE(SmsAccountFile::read(path()).enterpriseId, QStringLiteral("1"));
    }

    void readsWhatTheSystemsIniFunctionsRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<SmsAccount>("account");
        // An empty file column means nothing is written, and reading a missing file gives the
        // default account.
        QTest::newRow("no file") << QByteArray() << SmsAccount{};
        QTest::newRow("keys in any case, blanks around")
            << QByteArray("[COMM]\nentid = 88\nUSERNAME=zhang\nUserPass=P535\n")
            << SmsAccount{"88", "zhang", "AB"};
        QTest::newRow("keys of another section are not the account")
            << QByteArray("[other]\r\nEntID=1\r\n[comm]\r\nUsername=u\r\n")
            << SmsAccount{"", "u", ""};
        // A one-character stored value reads as no password, the same as having no key at all.
        QTest::newRow("a stored password of one character reads as none")
            << QByteArray("[comm]\r\nuserPass=P\r\n") << SmsAccount{};
    }
    void readsWhatTheSystemsIniFunctionsRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(SmsAccount, account);
        if (!file.isEmpty())
            writeFile(path(), file);
        QCOMPARE(SmsAccountFile::read(path()), account);
    }

    // The account dialog checks its boxes in order and names the first empty one.
    void accountCheck_data()
    {
        QTest::addColumn<SmsAccount>("account");
        QTest::addColumn<int>("field"); // -1: accepted
        QTest::addColumn<QString>("message");
        QTest::newRow("all empty")
            << SmsAccount{} << int(SmsAccount::Field::EnterpriseId) << "请输入企业ID！";
        QTest::newRow("no user") << SmsAccount{"1", "", "p"} << int(SmsAccount::Field::UserName)
                                 << "请输用户名！";
        QTest::newRow("no password")
            << SmsAccount{"1", "u", ""} << int(SmsAccount::Field::Password) << "请输入登陆密码！";
        QTest::newRow("complete") << SmsAccount{"1", "u", "p"} << -1 << "";
    }
    void accountCheck()
    {
        QFETCH(SmsAccount, account);
        QFETCH(int, field);
        QFETCH(QString, message);
        // refusal() names the first empty field in the order enterprise ID, user name, password,
        // along with its message; isComplete is true exactly when there is no refusal.
        const auto refusal = account.refusal();
        QCOMPARE(refusal.has_value(), field >= 0);
        QCOMPARE(account.isComplete(), field < 0);
        if (refusal) {
            QCOMPARE(int(refusal->field), field);
            QCOMPARE(refusal->message, message);
        }
    }
};

QTEST_GUILESS_MAIN(TestSmsAccount)
#include "tst_smsaccount.moc"
