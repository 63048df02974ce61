/*
 * Builds the gateway's GET addresses by hand. The base loses its trailing slashes and gets a fixed
 * path, then name=value pairs follow after "?" and "&" in the order given, each value passed
 * through encodeValue. decodeValue reverses that encoding.
 */
#include "core/services/gatewayrequest.h"

#include "core/common/gbk.h"

namespace lend {

namespace {

QUrl requestUrl(const QString &baseAddress, const char *path,
                const std::initializer_list<std::pair<const char *, QString>> &values)
{
    QByteArray address = baseAddress.toUtf8();
    while (address.endsWith('/'))
        address.chop(1);
    address += path;
    char separator = '?';
    for (const auto &[name, value] : values) {
        address += separator;
        address += name;
        address += '=';
        address += GatewayRequest::encodeValue(value);
        separator = '&';
    }
    // The text is already percent-encoded, so it is parsed strictly instead of being encoded a
    // second time.
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

} // namespace

QByteArray GatewayRequest::encodeValue(const QString &value)
{
    // Encoding the GB18030 bytes keeps a "&" in a password as %26 inside its own value.
    return toGb18030(value).toPercentEncoding();
}

QString GatewayRequest::decodeValue(const QByteArray &encoded)
{
    return fromGb18030(QByteArray::fromPercentEncoding(encoded));
}

QUrl GatewayRequest::send(const QString &baseAddress, const SmsAccount &account,
                          const QString &mobile, const QString &message)
{
    return requestUrl(baseAddress, "/",
                      {{"CORPID", account.enterpriseId},
                       {"USERNAME", account.userName},
                       {"PASSWORD", account.password},
                       {"EXTNO", QString()},
                       {"MOBILE", mobile},
                       {"CONTENT", message}});
}

QUrl GatewayRequest::balance(const QString &baseAddress, const SmsAccount &account)
{
    return requestUrl(baseAddress, "/Balance.asp",
                      {{"CORPID", account.enterpriseId},
                       {"USERNAME", account.userName},
                       {"PASSWORD", account.password}});
}

} // namespace lend
