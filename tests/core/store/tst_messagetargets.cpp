/*
 * Checks how MessageTargets turns due lines into text lines to send. Each text line holds a mobile
 * number, a customer name, a due date and an amount, separated by tabs. build looks up each line's
 * customer by name in the fixture database and keeps one target per valid mobile number.
 * targetLine and explanation are also checked on their own.
 */
#include "core/store/messagetargets.h"
#include "tests/support/collectfixture.h"

#include <QTest>

using namespace lend;
using lend::test::CollectFixture;

class TestMessageTargets : public QObject
{
    Q_OBJECT

private slots:
    void oneTargetPerValidMobileInListOrder();
    void targetLineFields();
    void noLinesNoTargets();
};

void TestMessageTargets::oneTargetPerValidMobileInListOrder()
{
    CollectFixture f;
    f.addCustomer(QStringLiteral("张三"), QStringLiteral("13800000001"));
    // The surrounding spaces are trimmed, so 李四 is still messaged.
    f.addCustomer(QStringLiteral("李四"), QStringLiteral(" 13900000002 "));
    // Too short a number is not valid, so 王五 gets no message.
    f.addCustomer(QStringLiteral("王五"), QStringLiteral("12345"));
    f.addCustomer(QStringLiteral("赵六"), QString());
    // Two customers sharing one mobile number get one message, for the first in the list.
    f.addCustomer(QStringLiteral("张三妻"), QStringLiteral("13800000001"));
    f.addCustomer(QStringLiteral("O'Neil"), QStringLiteral("18600000003"));

    const auto day = [](int d) { return Date::fromYmd(2024, 5, d); };
    // Targets follow this list's order, not the order the customers were added, so 李四 comes first.
    // Dropped: the second 李四 line, the 张三妻 line whose number was already used, the unknown name,
    // and the customers without a valid number.
    const std::vector<MessageTargets::DueLine> lines = {
        {QStringLiteral("李四"), day(3), 500.0, 0.0},
        {QStringLiteral("张三"), day(1), 1000.0, 250.5},
        {QStringLiteral("王五"), day(2), 300.0, 0.0},
        {QStringLiteral("李四"), day(9), 800.0, 0.0},
        {QStringLiteral("赵六"), day(4), 300.0, 0.0},
        {QStringLiteral("张三妻"), day(5), 200.0, 0.0},
        {QStringLiteral("无此人"), day(6), 200.0, 0.0},
        {QStringLiteral("O'Neil"), day(7), 99.999, 0.0},
    };
    // The amount is the third field less the fourth, 1000 − 250.5 = 749.50, shown with two
    // decimals, so 99.999 becomes 100.00.
    QCOMPARE(MessageTargets::build(f.db(), lines),
             QStringList({QStringLiteral("13900000002\t李四\t2024年05月03日\t500.00元"),
                          QStringLiteral("13800000001\t张三\t2024年05月01日\t749.50元"),
                          QStringLiteral("18600000003\tO'Neil\t2024年05月07日\t100.00元")}));
}

void TestMessageTargets::targetLineFields()
{
    const MessageTargets::DueLine line{QStringLiteral("钱七"), Date::fromYmd(2025, 1, 9), 1234.5,
                                       0.0};
    // Dates come out as year, zero-padded month and zero-padded day with their characters.
    QCOMPARE(MessageTargets::targetLine(QStringLiteral("15000000000"), line),
             QStringLiteral("15000000000\t钱七\t2025年01月09日\t1234.50元"));
    QCOMPARE(MessageTargets::explanation(),
             QStringLiteral("如果同一顾客在选定期间内有多条约定，则只发送第一条约定的催款信息！\r"
                            "如果顾客登记的手机号码未登记或不合法，则该顾客的信息也不会发送！"));
}

void TestMessageTargets::noLinesNoTargets()
{
    CollectFixture f;
    // An empty list gives no targets and needs no customers.
    QVERIFY(MessageTargets::build(f.db(), {}).isEmpty());
}

QTEST_GUILESS_MAIN(TestMessageTargets)
#include "tst_messagetargets.moc"
