/*
 * Turns the raw bytes of a gateway reply into text, then cuts it apart by plain string searches
 * rather than HTML parsing. decode picks the character set, bodyText, code and detail slice the
 * body, and number accepts a code only when all of it is a signed integer. The remaining functions
 * return the fixed status lines.
 */
#include "core/services/gatewayreply.h"

#include "core/common/gbk.h"
#include "core/common/numbertext.h"

#include <QStringDecoder>

namespace lend {

namespace {

QString textUpToTag(const QString &text)
{
    // With no tag left the whole text is kept: "12:ok<br>" gives "12:ok".
    const qsizetype tag = text.indexOf(u'<');
    return tag < 0 ? text : text.left(tag);
}

QByteArray charsetOf(const QByteArray &contentType)
{
    const QByteArray lower = contentType.toLower();
    const qsizetype at = lower.indexOf("charset=");
    if (at < 0)
        return {};
    // 8 is the length of "charset="; the value stops at the next ";" and loses blanks and quotes,
    // so 'text/html; Charset="UTF-8"' gives "utf-8", lowercase like the comparisons in decode.
    QByteArray charset = lower.mid(at + 8);
    const qsizetype end = charset.indexOf(';');
    if (end >= 0)
        charset.truncate(end);
    return charset.trimmed().replace('"', "");
}

} // namespace

QString GatewayReply::decode(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray charset = charsetOf(contentType);
    if (charset == "utf-8" || charset == "utf8")
        return QString::fromUtf8(body);
    // Any name starting with "gb", such as gbk or gb2312, is read as GB18030.
    if (charset.startsWith("gb"))
        return fromGb18030(body);
    // No charset, or an unlisted one, falls through to a stateless UTF-8 pass; any invalid
    // sequence sets hasError and the whole body is then read as GB18030 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    return utf8.hasError() ? fromGb18030(body) : text;
}

QString GatewayReply::bodyText(const QString &page)
{
    qsizetype from = 0;
    // The search ignores case and restarts after each false match, so "<bodyx><body class=a>hi"
    // skips the first tag and returns "hi".
    while ((from = page.indexOf(QStringLiteral("<body"), from, Qt::CaseInsensitive)) >= 0) {
        const qsizetype after = from + 5;
        // "<body>" or "<body attributes>", not "<bodyx>".
        if (after < page.size() && (page.at(after) == u'>' || page.at(after).isSpace())) {
            const qsizetype close = page.indexOf(u'>', after);
            // A body tag never closed by ">" gives an empty text, not the page.
            return close < 0 ? QString() : page.mid(close + 1);
        }
        from = after;
    }
    return page;
}

QString GatewayReply::code(const QString &page)
{
    // A body " 12:sent<br>" is cut at the tag and trimmed to "12:sent", giving the code "12";
    // without a colon the whole trimmed text is the code.
    const QString text = textUpToTag(bodyText(page)).trimmed();
    const qsizetype colon = text.indexOf(u':');
    return colon < 0 ? text : text.left(colon);
}

QString GatewayReply::detail(const QString &page)
{
    const QString body = bodyText(page);
    const qsizetype colon = body.indexOf(u':');
    // The colon is searched in the whole body, not only before the first tag, so "5<br>x:y" gives
    // the code "5" and the detail "y"; the detail is not trimmed.
    return colon < 0 ? QString() : textUpToTag(body.mid(colon + 1));
}

std::optional<qint64> GatewayReply::number(const QString &code)
{
    // isSignedDigits rejects everything else first; toLongLong's ok flag then also rejects a digit
    // string too long for 64 bits.
    if (!isSignedDigits(code))
        return std::nullopt;
    bool ok = false;
    const qint64 value = code.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString GatewayReply::errorText(qint64 code, const QString &detail)
{
    // Only -4 appends the gateway's detail; any code not listed gives an empty text.
    switch (code) {
    case -1:
        return QStringLiteral("访问数据库写入数据错误，请联系短信供应商进行处理");
    case -4:
        return QStringLiteral("内容包含不合法文字：") + detail;
    case -5:
        return QStringLiteral("登录账户错误，确认企业ID/用户名/密码均输入正确！");
    case -9:
        return QStringLiteral("手机号码不合法");
    case -10:
        return QStringLiteral("号码太长不能超过100条一次提交");
    case -11:
        return QStringLiteral("内容太长");
    case -13:
        return QStringLiteral("余额不足");
    case -14:
        return QStringLiteral("子号号不正确");
    case -999:
        return QStringLiteral("参数不全");
    default:
        return {};
    }
}

QString GatewayReply::networkFailureText()
{
    return QStringLiteral("获取网络数据失败，可能网络已经未连接Internet！");
}

QString GatewayReply::notANumberText()
{
    return QStringLiteral("确认电脑是否连接到Internet");
}

QString GatewayReply::balanceText(const QString &code)
{
    return QStringLiteral("帐户余额：") + code + QStringLiteral(" 条");
}

QString GatewayReply::finishedText()
{
    return QStringLiteral("发送完毕");
}

QString GatewayReply::missingEnterpriseIdText()
{
    return QStringLiteral("企业ID没有配置！");
}

QString GatewayReply::missingUserNameText()
{
    return QStringLiteral("用户名称没有配置！");
}

QString GatewayReply::missingPasswordText()
{
    return QStringLiteral("短信帐户登陆密码没有配置！");
}

} // namespace lend
