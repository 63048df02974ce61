/*
 * Checks LoginPasswordChange::change over a table of stored values and typed entries. After each
 * change, the test reads LogPass back through ParameterStore and asks LoginPassword which password
 * the login now accepts. The helper store seeds the stored value either through setLoginPassword
 * or as a raw column write, so hashed, empty, plain and 907 values can all be tried. messages
 * checks the fixed text for each result.
 */
#include "core/common/loginpassword.h"
#include "core/store/loginpasswordchange.h"
#include "core/store/parameterstore.h"
#include "tests/support/collectfixture.h"

#include <QTest>

using namespace lend;
using lend::test::CollectFixture;
using Result = LoginPasswordChange::Result;

Q_DECLARE_METATYPE(LoginPasswordChange::Result)

namespace {

// The stored LogPass as an earlier installation or an earlier change left it: "hash:" followed
// by a password stores its hash, anything else is stored as it stands.
void store(Database &db, const QString &stored)
{
    // mid(5) drops the five characters of the prefix, so hash:abc stores the hash of abc.
    if (stored.startsWith(QLatin1String("hash:")))
        ParameterStore(db).setLoginPassword(stored.mid(5));
    else
        db.prepare(QStringLiteral("UPDATE TPara SET LogPass = ?")).bind(1, stored).exec();
}

// Returns whatever LogPass now holds, hashed or not.
QString storedLogPass(Database &db)
{
    return ParameterStore(db).load()->loginPasswordHash;
}

} // namespace

class TestLoginPasswordChange : public QObject
{
    Q_OBJECT

private slots:
    void change_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("oldEntry");
        QTest::addColumn<QString>("newEntry");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<Result>("result");
        QTest::addColumn<QString>("passwordAfter"); // what the login then accepts; empty: none
        // An empty stored value means no password, and then the old entry must be empty as well,
        // as the later row with 907 typed shows.
        QTest::newRow("none to a password") << ""
                                            << ""
                                            << "abc"
                                            << "abc" << Result::Changed << "abc";
        // A stored 907 is not treated as no password; it has to be typed as the old entry.
        QTest::newRow("907 must be typed as such") << "907"
                                                   << "907"
                                                   << "新密码"
                                                   << "新密码" << Result::Changed << "新密码";
        QTest::newRow("907 not typed") << "907"
                                       << ""
                                       << "abc"
                                       << "abc" << Result::WrongOldPassword << "";
        QTest::newRow("hash verified") << "hash:abc"
                                       << "abc"
                                       << "xyz"
                                       << "xyz" << Result::Changed << "xyz";
        // A failed check leaves the old hash in place, so abc is still accepted.
        QTest::newRow("wrong old password") << "hash:abc"
                                            << "abd"
                                            << "xyz"
                                            << "xyz" << Result::WrongOldPassword << "abc";
        QTest::newRow("none requires an empty old entry")
            << ""
            << "907"
            << "abc"
            << "abc" << Result::WrongOldPassword << "";
        QTest::newRow("confirmation differs") << "hash:abc"
                                              << "abc"
                                              << "xyz"
                                              << "xy" << Result::ConfirmationDiffers << "abc";
        // An empty new password and 907 both clear the stored value, so the login then has no
        // password.
        QTest::newRow("cleared by an empty password") << "hash:abc"
                                                      << "abc"
                                                      << ""
                                                      << "" << Result::Changed << "";
        QTest::newRow("cleared by 907") << "hash:abc"
                                        << "abc"
                                        << "907"
                                        << "907" << Result::Changed << "";
        // A value stored raw is compared as it stands.
        QTest::newRow("plain value of an old installation") << "old"
                                                            << "old"
                                                            << "abc"
                                                            << "abc" << Result::Changed << "abc";
    }
    void change()
    {
        QFETCH(QString, stored);
        QFETCH(QString, oldEntry);
        QFETCH(QString, newEntry);
        QFETCH(QString, confirmation);
        QFETCH(Result, result);
        QFETCH(QString, passwordAfter);
        CollectFixture f;
        store(f.db(), stored);

        QCOMPARE(LoginPasswordChange::change(f.db(), oldEntry, newEntry, confirmation), result);

        const QString after = storedLogPass(f.db());
        if (passwordAfter.isEmpty()) {
            // qPrintable shows the stored value if the check fails.
            QVERIFY2(LoginPassword::isNone(after), qPrintable(after));
        } else {
            QVERIFY(!LoginPassword::isNone(after));
            QVERIFY(LoginPassword::matches(after, passwordAfter));
            // Refusing a near miss shows that matches does not accept just anything.
            QVERIFY(!LoginPassword::matches(after, passwordAfter + u'x'));
            // A new password is never stored in the clear.
            if (result == Result::Changed)
                QVERIFY(after.startsWith(QLatin1String("$argon2id$")));
        }
    }

    void missingRowIsAReadFailure()
    {
        CollectFixture f;
        f.db().execScript(QStringLiteral("DELETE FROM TPara"));
        // With every TPara row deleted, change has no stored value to check against and must
        // report ReadFailed.
        QCOMPARE(LoginPasswordChange::change(f.db(), QString(), QStringLiteral("a"),
                                             QStringLiteral("a")),
                 Result::ReadFailed);
    }

    // One fixed message per result; WriteFailed is checked only here, since no data row leads to
    // it.
    void messages_data()
    {
        QTest::addColumn<Result>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("changed") << Result::Changed << "修改密码成功！";
        QTest::newRow("differs") << Result::ConfirmationDiffers
                                 << "新密码与确认输入的新密码不一致！";
        QTest::newRow("read") << Result::ReadFailed << "读取数据文件发生错误！";
        QTest::newRow("old") << Result::WrongOldPassword << "要修改密码，必须输入正确的原密码！";
        QTest::newRow("write") << Result::WriteFailed << "存储数据发生错误！";
    }
    void messages()
    {
        QFETCH(Result, result);
        QFETCH(QString, message);
        QCOMPARE(LoginPasswordChange::messageOf(result), message);
    }
};

QTEST_GUILESS_MAIN(TestLoginPasswordChange)
#include "tst_loginpasswordchange.moc"
