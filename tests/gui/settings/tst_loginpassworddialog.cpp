/*
 * Tests the dialog that changes the login password. It drives the dialog through its named child
 * controls on a CollectFixture database, with a ScriptedPrompter in place of message boxes. The
 * table-driven confirm test sets a starting password, fills the three boxes and clicks the confirm
 * button. It then checks the single message and its kind, which boxes were emptied, whether the
 * window closed and reported a change, and which password the stored hash accepts afterwards. A
 * separate test checks that Escape leaves the stored password unchanged.
 */
#include "core/common/loginpassword.h"
#include "core/store/parameterstore.h"
#include "gui/services/scriptedprompter.h"
#include "gui/settings/loginpassworddialog.h"
#include "gui/support/namedcontrols.h"
#include "support/collectfixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace lend;
using lend::test::CollectFixture;

namespace {

// A missing control aborts the whole run with qFatal, because every later step would dereference
// the returned pointer.
template <typename T> T *control(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

} // namespace

class TestLoginPasswordDialog : public QObject
{
    Q_OBJECT

private slots:
    // The hint must be read-only, have three lines split on \n and start with the given text;
    // unnamedControls must come back empty, so every control has the object name these lookups
    // rely on.
    void showsMaskedBoxesAndTheHint()
    {
        CollectFixture f;
        ScriptedPrompter prompter;
        LoginPasswordDialog window(f.db(), prompter);
        QCOMPARE(window.windowTitle(), QStringLiteral("参数修改密码设置"));
        for (const char *name : {"oldPasswordEdit", "newPasswordEdit", "confirmPasswordEdit"})
            QCOMPARE(control<QLineEdit>(window, name)->echoMode(), QLineEdit::Password);
        auto *hint = control<QPlainTextEdit>(window, "hintText");
        QVERIFY(hint->isReadOnly());
        QCOMPARE(hint->toPlainText().split(u'\n').size(), 3);
        QVERIFY(hint->toPlainText().startsWith(QStringLiteral("如果密码修改为初始密码为空")));
        QCOMPARE(lend::test::unnamedControls(window), QStringList());
    }

    // What the window shows, which boxes it empties, whether it closes, and what the login
    // accepts afterwards.
    void confirm_data()
    {
        QTest::addColumn<QString>("stored"); // set as the password before, or "907" as stored
        QTest::addColumn<QString>("oldEntry");
        QTest::addColumn<QString>("newEntry");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("information");
        QTest::addColumn<QString>("emptied"); // boxes emptied: o old, n new, c confirmation
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("loginAfter"); // a password the login then takes; empty: none
        QTest::newRow("right old password") << "abc"
                                            << "abc"
                                            << "xyz"
                                            << "xyz"
                                            << "修改密码成功！" << true << "" << true << "xyz";
        QTest::newRow("wrong old password")
            << "abc"
            << "abd"
            << "xyz"
            << "xyz"
            << "要修改密码，必须输入正确的原密码！" << false << "o" << false << "abc";
        // With "907" stored, typing "907" as the old password is accepted.
        QTest::newRow("907 typed as the old password")
            << "907"
            << "907"
            << "xyz"
            << "xyz"
            << "修改密码成功！" << true << "" << true << "xyz";
        // An empty old entry is refused even though "907" is stored.
        QTest::newRow("907 stored, nothing typed")
            << "907"
            << ""
            << "xyz"
            << "xyz"
            << "要修改密码，必须输入正确的原密码！" << false << "o" << false << "";
        QTest::newRow("confirmation differs")
            << "abc"
            << "abc"
            << "xyz"
            << "xyw"
            << "新密码与确认输入的新密码不一致！" << false << "nc" << false << "abc";
        // Choosing "907" as the new password leaves the stored hash counting as no password, hence
        // the empty loginAfter.
        QTest::newRow("set to 907 removes it") << "abc"
                                               << "abc"
                                               << "907"
                                               << "907"
                                               << "修改密码成功！" << true << "" << true << "";
    }
    void confirm()
    {
        QFETCH(QString, stored);
        QFETCH(QString, oldEntry);
        QFETCH(QString, newEntry);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(bool, information);
        QFETCH(QString, emptied);
        QFETCH(bool, closes);
        QFETCH(QString, loginAfter);
        CollectFixture f;
        // "907" is written directly into TPara.LogPass instead of through setLoginPassword, so the
        // test sees how the dialog treats that raw stored value.
        if (stored == QLatin1String("907"))
            f.db().execScript(QStringLiteral("UPDATE TPara SET LogPass = '907'"));
        else
            ParameterStore(f.db()).setLoginPassword(stored);
        ScriptedPrompter prompter;
        LoginPasswordDialog window(f.db(), prompter);
        window.show();
        auto *old = control<QLineEdit>(window, "oldPasswordEdit");
        auto *fresh = control<QLineEdit>(window, "newPasswordEdit");
        auto *again = control<QLineEdit>(window, "confirmPasswordEdit");
        old->setText(oldEntry);
        fresh->setText(newEntry);
        again->setText(confirmation);
        QTest::mouseClick(control<QPushButton>(window, "confirmButton"), Qt::LeftButton);

        // Each confirm shows exactly one message: an Information box on success and a Warning
        // otherwise.
        QCOMPARE(prompter.texts(), QStringList{message});
        QCOMPARE(prompter.shown().first().kind, information ? ScriptedPrompter::Kind::Information
                                                            : ScriptedPrompter::Kind::Warning);
        // The old box counts as empty either when the dialog emptied it or when nothing was typed
        // in it, as in the row where nothing is typed.
        QCOMPARE(old->text().isEmpty(), emptied.contains(u'o') || oldEntry.isEmpty());
        QCOMPARE(fresh->text().isEmpty(), emptied.contains(u'n'));
        QCOMPARE(again->text().isEmpty(), emptied.contains(u'c'));
        // Closing and changed() go together: a successful change hides the window and reports a
        // change, while a refusal keeps the window open and reports none.
        QCOMPARE(window.isVisible(), !closes);
        QCOMPARE(window.changed(), closes);
        // The outcome is judged on the stored hash through LoginPassword and not on the text in
        // the boxes; an empty loginAfter means the hash must count as no password.
        const QString after = ParameterStore(f.db()).load()->loginPasswordHash;
        if (loginAfter.isEmpty()) {
            QVERIFY(LoginPassword::isNone(after));
        } else {
            QVERIFY(!LoginPassword::isNone(after));
            QVERIFY(LoginPassword::matches(after, loginAfter));
        }
    }

    // Escape after all three boxes are filled must close without a message, leave changed() false
    // and keep "abc" as the password.
    void cancelChangesNothing()
    {
        CollectFixture f;
        ParameterStore(f.db()).setLoginPassword(QStringLiteral("abc"));
        ScriptedPrompter prompter;
        LoginPasswordDialog window(f.db(), prompter);
        window.show();
        control<QLineEdit>(window, "oldPasswordEdit")->setText(QStringLiteral("abc"));
        control<QLineEdit>(window, "newPasswordEdit")->setText(QStringLiteral("x"));
        control<QLineEdit>(window, "confirmPasswordEdit")->setText(QStringLiteral("x"));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QVERIFY(!window.changed());
        QCOMPARE(prompter.texts(), QStringList());
        QVERIFY(LoginPassword::matches(ParameterStore(f.db()).load()->loginPasswordHash,
                                       QStringLiteral("abc")));
    }
};

// Creates the QApplication that the dialog's widgets need.
QTEST_MAIN(TestLoginPasswordDialog)
#include "tst_loginpassworddialog.moc"
