#include "gui/settings/passworddialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lend;

namespace {
QPushButton *button(const QWidget &box, const QString &text)
{
    const auto buttons = box.findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}
} // namespace

class TestPasswordInput : public QObject
{
    Q_OBJECT
private slots:
    void showsCaptionPromptAndMaskedBox()
    {
        PasswordDialog box(QStringLiteral("请输入登陆密码："),
                          QStringLiteral("请输入登陆/管理密码："));
        QCOMPARE(box.windowTitle(), QStringLiteral("请输入登陆密码："));
        const auto *label = box.findChild<QLabel *>();
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("请输入登陆/管理密码："));
        const auto *edit = box.findChild<QLineEdit *>();
        QVERIFY(edit);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QVERIFY(button(box, QStringLiteral("确认(&E)")));
        QVERIFY(button(box, QStringLiteral("确认(&E)"))->isDefault());
        QVERIFY(button(box, QStringLiteral("取消(&X)")));
    }

    void returnsTypedTextWhicheverWayItCloses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("closeBy"); // a key name or a button's caption
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << QStringLiteral("s3cret") << QStringLiteral("Enter")
                               << int(QDialog::Accepted);
        QTest::newRow("Esc") << QStringLiteral("s3cret") << QStringLiteral("Esc")
                             << int(QDialog::Rejected);
        QTest::newRow("confirm button")
            << QStringLiteral("Ab 9") << QStringLiteral("确认(&E)") << int(QDialog::Accepted);
        QTest::newRow("cancel button")
            << QStringLiteral("Ab 9") << QStringLiteral("取消(&X)") << int(QDialog::Rejected);
        QTest::newRow("cancelled empty")
            << QString() << QStringLiteral("取消(&X)") << int(QDialog::Rejected);
    }
    void returnsTypedTextWhicheverWayItCloses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, closeBy);
        QFETCH(int, result);
        PasswordDialog box(QStringLiteral("请输入密码"), QStringLiteral("请输入登陆密码："));
        box.open();
        auto *edit = box.findChild<QLineEdit *>();
        QVERIFY(edit);
        QTest::keyClicks(edit, typed);

        if (closeBy == QLatin1String("Enter")) {
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (closeBy == QLatin1String("Esc")) {
            QTest::keyClick(edit, Qt::Key_Escape);
        } else {
            QPushButton *b = button(box, closeBy);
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
