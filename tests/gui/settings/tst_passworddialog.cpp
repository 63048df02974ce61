/*
 * Checks the password dialog: its caption and prompt come from its two constructor arguments, its
 * box masks input, and its buttons carry mnemonics and accessible names. Whichever way the dialog
 * closes, password() must return what was typed.
 */
#include "gui/settings/passworddialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lend;

class TestPasswordInput : public QObject
{
    Q_OBJECT
private slots:
    void showsCaptionPromptAndMaskedBox()
    {
        // The first argument becomes the window title and the second the prompt label's text.
        PasswordDialog box(QStringLiteral("请输入登陆密码："),
                           QStringLiteral("请输入登陆/管理密码："));
        QCOMPARE(box.windowTitle(), QStringLiteral("请输入登陆密码："));
        const auto *label = box.findChild<QLabel *>(QStringLiteral("promptLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("请输入登陆/管理密码："));
        const auto *edit = box.findChild<QLineEdit *>(QStringLiteral("passwordEdit"));
        QVERIFY(edit);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(label->buddy(), edit); // a screen reader reads the prompt for the box
        const auto *confirm = box.findChild<QPushButton *>(QStringLiteral("confirmButton"));
        const auto *cancel = box.findChild<QPushButton *>(QStringLiteral("cancelButton"));
        QVERIFY(confirm);
        QVERIFY(cancel);
        QCOMPARE(confirm->text(), QStringLiteral("确认(&E)"));
        // Being the default button lets Return in the box accept the dialog.
        QVERIFY(confirm->isDefault());
        QCOMPARE(confirm->accessibleName(), QStringLiteral("确认"));
        QCOMPARE(cancel->text(), QStringLiteral("取消(&X)"));
        QCOMPARE(cancel->accessibleName(), QStringLiteral("取消"));
    }

    void returnsTypedTextWhicheverWayItCloses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("closeBy"); // a key name or a button's name
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << QStringLiteral("s3cret") << QStringLiteral("Enter")
                               << int(QDialog::Accepted);
        QTest::newRow("Esc") << QStringLiteral("s3cret") << QStringLiteral("Esc")
                             << int(QDialog::Rejected);
        QTest::newRow("confirm button")
            << QStringLiteral("Ab 9") << QStringLiteral("confirmButton") << int(QDialog::Accepted);
        QTest::newRow("cancel button")
            << QStringLiteral("Ab 9") << QStringLiteral("cancelButton") << int(QDialog::Rejected);
        QTest::newRow("cancelled empty")
            << QString() << QStringLiteral("cancelButton") << int(QDialog::Rejected);
    }
    // Every data row expects the typed text back, even after Esc or Cancel. A cancelled empty box
    // returns an empty string.
    void returnsTypedTextWhicheverWayItCloses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, closeBy);
        QFETCH(int, result);
        PasswordDialog box(QStringLiteral("请输入密码"), QStringLiteral("请输入登陆密码："));
        // open() shows the dialog without blocking, so the test can type into it and close it
        // afterwards.
        box.open();
        auto *edit = box.findChild<QLineEdit *>(QStringLiteral("passwordEdit"));
        QVERIFY(edit);
        QTest::keyClicks(edit, typed);

        if (closeBy == QLatin1String("Enter")) {
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (closeBy == QLatin1String("Esc")) {
            QTest::keyClick(edit, Qt::Key_Escape);
        } else {
            QPushButton *b = box.findChild<QPushButton *>(closeBy);
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        }

        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), result);
        QCOMPARE(box.password(), typed);
    }
};

QTEST_MAIN(TestPasswordInput)
#include "tst_passworddialog.moc"
