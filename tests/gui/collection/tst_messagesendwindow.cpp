/*
 * Qt Test cases for MessageSendWindow, run against a FakeGateway that serves as the SMS endpoint.
 * SendSetup writes a message template, DB/CKSMS.TXT encoded with toGb18030, and an SMS account
 * file under the program path, then sets the gateway balance. Each test passes the gateway's
 * address to the window. The gateway's answers are queued with script in the order the test
 * expects its requests, and requests() records what the window sent. The balance and the send runs
 * finish asynchronously, so the checks wait through QTRY_COMPARE_WITH_TIMEOUT or
 * waitForTheRunToEnd.
 */
#include "core/common/gbk.h"
#include "core/services/smsaccount.h"
#include "fakegateway.h"
#include "gui/collection/collectionservices.h"
#include "gui/collection/messageaccountdialog.h"
#include "gui/collection/messagesendwindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

// Each target is tab-separated: mobile, name, due date and amount. These fill the template's three
// bracketed fields, as the preview check shows.
const QStringList kTargets{QStringLiteral("13800138000\t张三\t2024年05月12日\t1200.00元"),
                           QStringLiteral("13900139000\t李四\t2024年05月13日\t800.00元")};
constexpr int kWaitMs = 20000; // longest wait for a run to end

struct SendSetup : CollectionServices
{
    SendSetup()
    {
        // The DB folder is created first so the template file can be opened for writing.
        QDir(values.programPath).mkpath(QStringLiteral("DB"));
        QFile file(values.programPath + QStringLiteral("DB/CKSMS.TXT"));
        if (file.open(QIODevice::WriteOnly))
            file.write(toGb18030(QStringLiteral("[顾客名称]您好，请于[约定日期]归还[还贷金额]。")));
        // The stored account is enterprise 1001, user admin and password pw; the window reads it
        // back when shown.
        SmsAccountFile::write(
            SmsAccountFile::path(values.programPath),
            {QStringLiteral("1001"), QStringLiteral("admin"), QStringLiteral("pw")});
        // Fixes the balance the window shows once its query completes.
        gateway.setBalance(520);
    }
    FakeGateway gateway;
};

QString text(QWidget &window, const char *label)
{
    return child<QLabel>(window, label)->text();
}

void waitForTheRunToEnd(MessageSendWindow &window)
{
    // The spy is made before the loop so a state change between the check and the wait is still
    // caught. Each wait allows kWaitMs, and QVERIFY fails the test if no change arrives in that
    // time.
    QSignalSpy running(&window.run(), &MessageSendRun::runningChanged);
    while (window.run().isRunning())
        QVERIFY(running.wait(kWaitMs));
}

} // namespace

class TestMessageSendWindow : public QObject
{
    Q_OBJECT

private slots:
    // Shown: the account from SMS.ini, the count, the first message and its length, then the
    // balance from the gateway.
    void showingFillsTheWindow()
    {
        SendSetup s;
        MessageSendWindow window(s.services, kTargets, s.gateway.address());
        window.show();
        QCOMPARE(child<QLineEdit>(window, "messageEnterpriseEdit")->text(), QStringLiteral("1001"));
        QCOMPARE(child<QLineEdit>(window, "messagePasswordEdit")->echoMode(), QLineEdit::Password);
        QCOMPARE(text(window, "messageCountLabel"), QStringLiteral("2"));
        QCOMPARE(text(window, "messageStatusLabel"), QStringLiteral("就绪..."));
        const QString first = QStringLiteral("张三您好，请于2024年05月12日归还1200.00元。");
        QCOMPARE(child<QPlainTextEdit>(window, "messagePreviewEdit")->toPlainText(), first);
        // The length is the preview's character count; up to 70 characters count as one message.
        QCOMPARE(text(window, "messageLengthLabel"),
                 QStringLiteral("信息长度 %1字 按1条短信计费(70字计一条)").arg(first.size()));
        // The balance arrives after show() returns, hence the retrying compare.
        QTRY_COMPARE_WITH_TIMEOUT(text(window, "messageBalanceLabel"), QStringLiteral("520"),
                                  kWaitMs);
        QCOMPARE(text(window, "messageStatusLabel"), QStringLiteral("帐户余额：520 条"));

        // A click on a recipient previews that one; a 71-character text counts two parts.
        QListWidget *list = child<QListWidget>(window, "messageTargetList");
        // The click lands at the centre of the second item, just as a user would click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QCOMPARE(child<QPlainTextEdit>(window, "messagePreviewEdit")->toPlainText(),
                 QStringLiteral("李四您好，请于2024年05月13日归还800.00元。"));
        child<QPlainTextEdit>(window, "messagePreviewEdit")->setPlainText(QString(71, u'催'));
        // 71 characters exceed the 70-character part, so the charge is two messages.
        QCOMPARE(text(window, "messageLengthLabel"),
                 QStringLiteral("信息长度 71字 按2条短信计费(70字计一条)"));
    }

    // "发送": accepted messages leave the list; an error stops the run with the status in red,
    // "发送" usable again and the failed recipient first.
    void aRunThroughTheWindow()
    {
        SendSetup s;
        // The three answers serve, in turn, the balance query, the first send (accepted with 0)
        // and the second send (refused with -4 and its text).
        s.gateway.script(FakeAnswer::code(QStringLiteral("520")));
        s.gateway.script(FakeAnswer::code(QStringLiteral("0")));
        s.gateway.script(FakeAnswer::code(QStringLiteral("-4:违禁")));
        MessageSendWindow window(s.services, kTargets, s.gateway.address());
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(text(window, "messageBalanceLabel"), QStringLiteral("520"),
                                  kWaitMs);
        QPushButton *send = child<QPushButton>(window, "messageSendButton");
        send->click();
        // Send is disabled as soon as the run starts.
        QVERIFY(!send->isEnabled());
        // "余额刷新" during the run asks nothing.
        child<QPushButton>(window, "messageBalanceButton")->click();
        waitForTheRunToEnd(window);
        QVERIFY(send->isEnabled());
        // Three requests in total show that the balance click during the run sent nothing.
        QCOMPARE(s.gateway.requests().size(), 3);
        // The status turns code -4 into a message and appends the text after the colon.
        QCOMPARE(text(window, "messageStatusLabel"), QStringLiteral("内容包含不合法文字：违禁"));
        QVERIFY(child<QLabel>(window, "messageStatusLabel")->styleSheet().contains("red"));
        QCOMPARE(text(window, "messageCountLabel"), QStringLiteral("1"));
        QListWidget *list = child<QListWidget>(window, "messageTargetList");
        QCOMPARE(list->count(), 1);
        // The accepted first target is gone, and only the refused one is left in the list.
        QCOMPARE(list->item(0)->text(), kTargets.at(1));

        send->click();
        waitForTheRunToEnd(window);
        QCOMPARE(text(window, "messageStatusLabel"), QStringLiteral("发送完毕"));
        QCOMPARE(list->count(), 0);
        QCOMPARE(text(window, "messageCountLabel"), QStringLiteral("0"));
    }

    // The account dialog refuses an empty box in order; a save shows the account, writes
    // SMS.ini and asks the balance with it.
    void configuringTheAccount()
    {
        SendSetup s;
        QFile::remove(SmsAccountFile::path(s.values.programPath));
        MessageSendWindow window(s.services, kTargets, s.gateway.address());
        window.show();
        // With the account file removed, showing the window sends no balance query.
        QVERIFY(s.gateway.requests().isEmpty()); // no account, no balance query
        WhenModalOpens<MessageAccountDialog> inside([&](MessageAccountDialog &dialog) {
            QPushButton *save = child<QPushButton>(dialog, "accountSaveButton");
            // Each save reports the first empty box in the order enterprise, user, password, and
            // the dialog stays open until all three are filled.
            save->click();
            child<QLineEdit>(dialog, "accountEnterpriseEdit")->setText(QStringLiteral("2002"));
            save->click();
            child<QLineEdit>(dialog, "accountUserEdit")->setText(QStringLiteral("催款"));
            save->click();
            QVERIFY(dialog.isVisible());
            child<QLineEdit>(dialog, "accountPasswordEdit")->setText(QStringLiteral("AB"));
            save->click();
        });
        child<QPushButton>(window, "messageAccountButton")->click();
        QVERIFY(inside.opened());
        QCOMPARE(s.prompter.texts(),
                 (QStringList{"请输入企业ID！", "请输用户名！", "请输入登陆密码！"}));
        QCOMPARE(child<QLineEdit>(window, "messageUserEdit")->text(), QStringLiteral("催款"));
        // The saved account is read back from disk to prove the file was written.
        const SmsAccount stored = SmsAccountFile::read(SmsAccountFile::path(s.values.programPath));
        QCOMPARE(stored.password, QStringLiteral("AB"));
        QTRY_COMPARE_WITH_TIMEOUT(s.gateway.requests().size(), 1, kWaitMs);
        // The new balance query carries the user name just saved.
        QCOMPARE(s.gateway.requests().first().value("USERNAME"), QStringLiteral("催款"));
        QTRY_COMPARE_WITH_TIMEOUT(text(window, "messageBalanceLabel"), QStringLiteral("520"),
                                  kWaitMs);
    }
};

QTEST_MAIN(TestMessageSendWindow)
#include "tst_messagesendwindow.moc"
