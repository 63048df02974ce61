/*
 * Checks how gateway replies are read and how gateway requests are built. The data rows feed
 * GatewayReply's static helpers with pages and expect a code and a detail from the body, turn a
 * code string into an optional number, map negative codes to fixed texts and decode page bytes
 * under a named or missing charset. The last pair builds send and balance URLs from an SmsAccount
 * and compares their encoded bytes exactly, so any change to parameter order, names or escaping
 * shows up here.
 */
#include "core/common/gbk.h"
#include "core/services/gatewayreply.h"
#include "core/services/gatewayrequest.h"

#include <QTest>

using namespace lend;

class TestGatewayReply : public QObject
{
    Q_OBJECT

private slots:
    void codeAndDetail_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("detail");
        // The simplest accepted page: the whole body text is the code and, with no colon, the
        // detail is empty.
        QTest::newRow("accepted") << "<html><head></head><body>0</body></html>"
                                  << "0"
                                  << "";
        // Tag names must match without regard to case, or a page with upper-case tags would give
        // no code.
        QTest::newRow("a browser's upper-case tags") << "<HTML><HEAD></HEAD><BODY>1</BODY></HTML>"
                                                     << "1"
                                                     << "";
        // A body with attributes on its tag still counts; the text before the colon is the code
        // and the text after it is the detail.
        QTest::newRow("a word after the code")
            << "<html><body bgcolor=\"white\">-4:法轮</body></html>"
            << "-4"
            << "法轮";
        // Only the body is searched, so the colon inside the head's title must not be taken as the
        // code/detail separator.
        QTest::newRow("a colon in the head is not the detail")
            << "<html><head><meta content=\"text/html; charset=gbk\"><title>a:b</title></head>"
               "<body>-5</body></html>"
            << "-5"
            << "";
        // Text with no tags at all is read as if it were the body.
        QTest::newRow("a bare text is its own body") << "-999"
                                                     << "-999"
                                                     << "";
        // The CR/LF around the code must be trimmed, so "512" comes out and not "\r\n512\r\n".
        QTest::newRow("a line break after the code") << "<body>\r\n512\r\n</body>"
                                                     << "512"
                                                     << "";
        // A body that holds markup instead of a code gives an empty code and an empty detail
        // rather than a wrong one.
        QTest::newRow("an error page") << "<html><body><h1>502 Bad Gateway</h1></body></html>"
                                       << ""
                                       << "";
    }
    void codeAndDetail()
    {
        QFETCH(QString, page);
        QFETCH(QString, code);
        QFETCH(QString, detail);
        // code and detail are read separately from the same page, so each must find the body on
        // its own.
        QCOMPARE(GatewayReply::code(page), code);
        QCOMPARE(GatewayReply::detail(page), detail);
    }

    void codeAsNumber_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<qint64>("number");
        QTest::newRow("zero") << "0" << true << qint64(0);
        // A leading plus sign is accepted, so "+1500" reads as 1500.
        QTest::newRow("balance") << "+1500" << true << qint64(1500);
        QTest::newRow("error") << "-13" << true << qint64(-13);
        // The empty string, a sign with no digits, a word and a decimal all give no value; the
        // expected number in these rows is never compared.
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("a lone sign") << "-" << false << qint64(0);
        QTest::newRow("a word") << "Error" << false << qint64(0);
        QTest::newRow("a decimal") << "1.5" << false << qint64(0);
    }
    void codeAsNumber()
    {
        QFETCH(QString, code);
        QFETCH(bool, isNumber);
        QFETCH(qint64, number);
        const std::optional<qint64> read = GatewayReply::number(code);
        QCOMPARE(read.has_value(), isNumber);
        // The number is compared only when one was read, because a refused code has no value to
        // check.
        if (read)
            QCOMPARE(*read, number);
    }

    void errorTexts_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("text");
        // Only the -4 text takes the detail passed below; it is appended after the colon. The
        // other texts ignore it.
        QTest::newRow("-1") << qint64(-1) << "访问数据库写入数据错误，请联系短信供应商进行处理";
        QTest::newRow("-4") << qint64(-4) << "内容包含不合法文字：赌";
        QTest::newRow("-5") << qint64(-5) << "登录账户错误，确认企业ID/用户名/密码均输入正确！";
        QTest::newRow("-9") << qint64(-9) << "手机号码不合法";
        QTest::newRow("-10") << qint64(-10) << "号码太长不能超过100条一次提交";
        QTest::newRow("-11") << qint64(-11) << "内容太长";
        QTest::newRow("-13") << qint64(-13) << "余额不足";
        QTest::newRow("-14") << qint64(-14) << "子号号不正确";
        QTest::newRow("-999") << qint64(-999) << "参数不全";
        // A code with no entry in the table gives an empty text, not an error.
        QTest::newRow("not listed") << qint64(-2) << "";
    }
    void errorTexts()
    {
        QFETCH(qint64, code);
        QFETCH(QString, text);
        // The same detail goes to every row, so any row that echoed it would fail its comparison.
        QCOMPARE(GatewayReply::errorText(code, QStringLiteral("赌")), text);
    }

    void pageDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("text");
        // Each row encodes this one string in a different way and expects the same decoded text
        // back.
        const QString word = QStringLiteral("-4:违法");
        QTest::newRow("GBK named")
            << toGb18030(word) << QByteArray("text/html; charset=GBK") << word;
        // The charset name may be quoted and written in lower case and still be recognised.
        QTest::newRow("GB2312 named, quoted")
            << toGb18030(word) << QByteArray("text/html; charset=\"gb2312\"") << word;
        QTest::newRow("UTF-8 named")
            << word.toUtf8() << QByteArray("text/html;charset=utf-8") << word;
        // With no charset named, both the UTF-8 bytes here and the GB18030 bytes in the next row,
        // which has no content type at all, must decode to the same text.
        QTest::newRow("unnamed UTF-8") << word.toUtf8() << QByteArray("text/html") << word;
        QTest::newRow("unnamed GBK") << toGb18030(word) << QByteArray() << word;
    }
    void pageDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, text);
        QCOMPARE(GatewayReply::decode(bytes, contentType), text);
    }

    // The request as the gateway receives it: every value percent-encoded from its GBK bytes,
    // so "&", "#", "=", "+" and blanks stay inside their value.
    void requests_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("balance");
        QTest::addColumn<QByteArray>("encoded");
        // Without a trailing slash the base gains one before the query ("/sms" becomes "/sms/?").
        // "10&01" becomes "10%2601", "p=w#" becomes "p%3Dw%23", a blank becomes "%20", non-ASCII
        // text appears as percent-encoded GBK bytes, and the empty EXTNO is still sent.
        QTest::newRow("send") << "http://127.0.0.1:8081/sms" << false
                              << QByteArray("http://127.0.0.1:8081/sms/?CORPID=10%2601&USERNAME="
                                            "%D5%C5%201&PASSWORD=p%3Dw%23&EXTNO=&MOBILE="
                                            "13800138000&CONTENT=%D7%F0%BE%B4%B5%C4%D5%C5%26%C8%FD"
                                            "%A3%BA%C4%FA%D3%DA2024%C4%EA05%D4%C212%C8%D5%D3%A6%BB"
                                            "%B91200.00%D4%AA%231");
        // A base that already ends in a slash is not doubled before "Balance.asp", and the balance
        // query carries only the three account fields.
        QTest::newRow("balance, address with a slash")
            << "https://gw.example.com/" << true
            << QByteArray("https://gw.example.com/Balance.asp?CORPID=10%2601&USERNAME=%D5%C5%201&"
                          "PASSWORD=p%3Dw%23");
    }
    void requests()
    {
        QFETCH(QString, address);
        QFETCH(bool, balance);
        QFETCH(QByteArray, encoded);
        // The account values hold "&", "#", "=" and a blank on purpose, so a wrong escape would
        // split a value or cut the query short.
        const SmsAccount account{QStringLiteral("10&01"), QStringLiteral("张 1"),
                                 QStringLiteral("p=w#")};
        const QUrl url =
            balance ? GatewayRequest::balance(address, account)
                    : GatewayRequest::send(address, account, QStringLiteral("13800138000"),
                                           QStringLiteral("尊敬的张&三：您于2024年05月12日应还"
                                                          "1200.00元#1"));
        // The URL is checked for validity before its bytes are compared, so a malformed URL fails
        // here with a clear message.
        QVERIFY(url.isValid());
        QCOMPARE(url.toEncoded(), encoded);
    }
};

QTEST_GUILESS_MAIN(TestGatewayReply)
#include "tst_gatewayreply.moc"
