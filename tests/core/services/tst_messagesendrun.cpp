#include "core/services/gatewayclient.h"
#include "core/services/gatewayreply.h"
#include "core/services/messagesendrun.h"
#include "fakegateway.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace lend;
using lend::test::FakeAnswer;
using lend::test::FakeGateway;
using Tone = MessageSendRun::Tone;

Q_DECLARE_METATYPE(lend::test::FakeAnswer)

namespace {

const QString kTemplate = QStringLiteral("[顾客名称]您好，请于[约定日期]归还[还贷金额]。");
const QStringList kTargets{QStringLiteral("13800138000\t张三\t2024年05月12日\t1200.00元"),
                           QStringLiteral("13900139000\t李四\t2024年05月13日\t800.00元")};
const SmsAccount kAccount{QStringLiteral("1001"), QStringLiteral("admin"), QStringLiteral("pw")};

// How long a silent gateway may keep the client waiting in these tests.
constexpr int kTimeoutMs = 300;
// Longest wait for the end of a run; a run that ends sooner is not slower or faster for it.
constexpr int kRunWaitMs = 20000;

} // namespace

class TestMessageSendRun : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeGateway> m_gateway;
    std::unique_ptr<GatewayClient> m_client;
    std::unique_ptr<MessageSendRun> m_run;
    std::unique_ptr<QSignalSpy> m_status;

    // The status texts shown so far, and the tone of the last.
    QStringList statusTexts() const
    {
        QStringList texts;
        for (const QList<QVariant> &signal : *m_status)
            texts << signal.at(0).toString();
        return texts;
    }
    Tone lastTone() const { return m_status->last().at(1).value<Tone>(); }

    // Starts a run and waits until it has stopped.
    void runToTheEnd()
    {
        QSignalSpy stopped(m_run.get(), &MessageSendRun::runningChanged);
        m_run->start();
        QVERIFY(m_run->isRunning());
        while (m_run->isRunning())
            QVERIFY(stopped.wait(kRunWaitMs));
    }

    QStringList sentMobiles() const
    {
        QStringList mobiles;
        for (const auto &request : m_gateway->requests())
            if (!request.isBalance())
                mobiles << request.value("MOBILE");
        return mobiles;
    }

private slots:
    void init()
    {
        m_gateway = std::make_unique<FakeGateway>();
        QVERIFY(m_gateway->isListening());
        m_client = std::make_unique<GatewayClient>(kTimeoutMs);
        m_run = std::make_unique<MessageSendRun>(*m_client, m_gateway->address());
        m_run->setTemplate(kTemplate);
        m_run->setAccount(kAccount);
        m_run->setTargets(kTargets);
        m_status = std::make_unique<QSignalSpy>(m_run.get(), &MessageSendRun::status);
    }
    void cleanup()
    {
        m_status.reset();
        m_run.reset();
        m_client.reset();
        m_gateway.reset();
    }

    void acceptedMessagesLeaveTheList()
    {
        runToTheEnd();
        QVERIFY(m_run->targets().isEmpty());
        QCOMPARE(sentMobiles(), (QStringList{"13800138000", "13900139000"}));
        QCOMPARE(m_gateway->requests().at(1).value("CONTENT"),
                 QStringLiteral("李四您好，请于2024年05月13日归还800.00元。"));
        QCOMPARE(statusTexts(), QStringList{GatewayReply::finishedText()});
    }

    // Any error answer, and an answer that is not the gateway's, stops the run with the
    // recipient still first; so does a gateway that never answers.
    void aFailedAnswerStopsWithTheTargetFirst_data()
    {
        QTest::addColumn<FakeAnswer>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("-4 with a word")
            << FakeAnswer::code(QStringLiteral("-4:违法")) << "内容包含不合法文字：违法";
        QTest::newRow("-5") << FakeAnswer::code(QStringLiteral("-5"))
                            << "登录账户错误，确认企业ID/用户名/密码均输入正确！";
        QTest::newRow("-9 concerns one recipient, stops all")
            << FakeAnswer::code(QStringLiteral("-9")) << "手机号码不合法";
        QTest::newRow("a code not listed") << FakeAnswer::code(QStringLiteral("-3")) << "";
        QTest::newRow("not a number")
            << FakeAnswer::page(QStringLiteral("<html><body><h1>Service Unavailable</h1>"
                                               "</body></html>"))
            << "确认电脑是否连接到Internet";
        QTest::newRow("no answer")
            << FakeAnswer::silent() << "获取网络数据失败，可能网络已经未连接Internet！";
        QTest::newRow("an empty answer")
            << FakeAnswer::page(QString()) << "获取网络数据失败，可能网络已经未连接Internet！";
    }
    void aFailedAnswerStopsWithTheTargetFirst()
    {
        QFETCH(FakeAnswer, answer);
        QFETCH(QString, text);
        m_gateway->script(FakeAnswer::code(QStringLiteral("0")));
        m_gateway->script(answer);
        runToTheEnd();
        QCOMPARE(m_run->targets(), kTargets.mid(1));
        QCOMPARE(sentMobiles(), (QStringList{"13800138000", "13900139000"}));
        QCOMPARE(statusTexts(), QStringList{text});
        QCOMPARE(lastTone(), Tone::Error);
        QVERIFY(!m_run->isRequestInFlight());

        // A new run goes on with the recipient that failed.
        runToTheEnd();
        QVERIFY(m_run->targets().isEmpty());
        QCOMPARE(sentMobiles().last(), QStringLiteral("13900139000"));
    }

    void anEmptyListFinishesAtOnce()
    {
        m_run->setTargets({});
        runToTheEnd();
        QCOMPARE(statusTexts(), QStringList{GatewayReply::finishedText()});
        QVERIFY(m_gateway->requests().isEmpty());
    }

    void balanceQuery()
    {
        QSignalSpy balance(m_run.get(), &MessageSendRun::balanceChanged);
        m_gateway->setBalance(1234);
        m_run->refreshBalance();
        QVERIFY(balance.wait(kRunWaitMs));
        QCOMPARE(balance.first().first().toString(), QStringLiteral("1234"));
        QCOMPARE(statusTexts(), QStringList{QStringLiteral("帐户余额：1234 条")});
        QCOMPARE(lastTone(), Tone::Balance);
        QCOMPARE(m_gateway->requests().size(), 1);
        QVERIFY(m_gateway->requests().first().isBalance());
        QCOMPARE(m_gateway->requests().first().target,
                 QByteArray("/sms/Balance.asp?CORPID=1001&USERNAME=admin&PASSWORD=pw"));
        QCOMPARE(m_run->targets(), kTargets);
    }

    void noBalanceQueryWithoutACompleteAccount()
    {
        m_run->setAccount({QStringLiteral("1001"), QStringLiteral("admin"), QString()});
        m_run->refreshBalance();
        QVERIFY(!m_run->isRequestInFlight());
        QVERIFY(!m_run->isBalancePending());
        QTRY_VERIFY(!m_client->isBusy());
        QVERIFY(m_gateway->requests().isEmpty());
    }

    // "余额刷新" while a run is on, before the first request and while one is out, asks nothing.
    void balanceDuringARunChangesNothing()
    {
        QSignalSpy balance(m_run.get(), &MessageSendRun::balanceChanged);
        QSignalSpy received(m_gateway.get(), &FakeGateway::requestReceived);
        m_gateway->script(FakeAnswer::silent());
        m_run->start();
        m_run->refreshBalance();
        QVERIFY(!m_run->isBalancePending());
        QVERIFY(received.wait(kRunWaitMs));
        QVERIFY(m_run->isRequestInFlight());
        m_run->refreshBalance();
        QVERIFY(!m_run->isBalancePending());
        QSignalSpy stopped(m_run.get(), &MessageSendRun::runningChanged);
        QVERIFY(stopped.wait(kRunWaitMs));
        QCOMPARE(m_gateway->requests().size(), 1);
        QVERIFY(!m_gateway->requests().first().isBalance());
        QVERIFY(balance.isEmpty());
        QCOMPARE(m_run->targets(), kTargets);
    }

    // A balance query answered with an error leaves no mark behind: the next send's answer is
    // read as a send, not as a balance.
    void aFailedBalanceQueryLeavesNoMark()
    {
        QSignalSpy balance(m_run.get(), &MessageSendRun::balanceChanged);
        m_gateway->script(FakeAnswer::page(QStringLiteral("<html><body>busy</body></html>")));
        m_run->refreshBalance();
        QTRY_VERIFY_WITH_TIMEOUT(!m_run->isRequestInFlight(), kRunWaitMs);
        QVERIFY(!m_run->isBalancePending());
        m_run->setTargets(kTargets.mid(0, 1));
        runToTheEnd();
        QVERIFY(m_run->targets().isEmpty());
        QVERIFY(balance.isEmpty());
    }

    // Missing account texts are shown, each replacing the one before, and the request goes
    // out all the same; the gateway's refusal then stops the run.
    void missingAccountTextsAreShown()
    {
        m_run->setAccount({});
        m_gateway->script(FakeAnswer::code(QStringLiteral("-5")));
        runToTheEnd();
        QCOMPARE(statusTexts(), (QStringList{"企业ID没有配置！", "用户名称没有配置！",
                                             "短信帐户登陆密码没有配置！",
                                             "登录账户错误，确认企业ID/用户名/密码均输入正确！"}));
        const QByteArray target = m_gateway->requests().first().target;
        QVERIFY2(target.startsWith(
                     "/sms/?CORPID=&USERNAME=&PASSWORD=&EXTNO=&MOBILE=13800138000&CONTENT=%"),
                 target.constData());
    }

    // The bytes on the wire for a Chinese message and a "&" in the customer's name: the
    // message in GBK, every byte outside letters and digits percent-encoded.
    void theGatewayReceivesTheMessageInGbk()
    {
        m_run->setTemplate(QStringLiteral("尊敬的[顾客名称]：您于[约定日期]应还[还贷金额]#1"));
        m_run->setTargets({QStringLiteral("13800138000\t张&三\t2024年05月12日\t1200.00元")});
        runToTheEnd();
        QCOMPARE(m_gateway->requests().size(), 1);
        QCOMPARE(m_gateway->requests().first().method, QByteArray("GET"));
        QCOMPARE(m_gateway->requests().first().target,
                 QByteArray("/sms/?CORPID=1001&USERNAME=admin&PASSWORD=pw&EXTNO=&MOBILE="
                            "13800138000&CONTENT=%D7%F0%BE%B4%B5%C4%D5%C5%26%C8%FD%A3%BA%C4%FA"
                            "%D3%DA2024%C4%EA05%D4%C212%C8%D5%D3%A6%BB%B91200.00%D4%AA%231"));
        QCOMPARE(m_gateway->requests().first().value("CONTENT"),
                 QStringLiteral("尊敬的张&三：您于2024年05月12日应还1200.00元#1"));
    }
};

QTEST_GUILESS_MAIN(TestMessageSendRun)
#include "tst_messagesendrun.moc"
