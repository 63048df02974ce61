// The two requests of the text-message gateway, plain GET requests under its base address
// (a setting, http:// or https://): sending one message to one mobile number, and asking for
// the account's balance. Every query value is percent-encoded from its GB18030 bytes (GBK for
// every character GBK has), so the gateway receives the bytes the message is written in, and
// a "&", "#" or "=" in a name stays part of its value instead of cutting or adding a parameter.
#pragma once

#include "core/services/smsaccount.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace lend {

class GatewayRequest
{
public:
    // "/?CORPID=…&USERNAME=…&PASSWORD=…&EXTNO=&MOBILE=…&CONTENT=…"; EXTNO is always empty.
    static QUrl send(const QString &baseAddress, const SmsAccount &account, const QString &mobile,
                     const QString &message);
    // "/Balance.asp?CORPID=…&USERNAME=…&PASSWORD=…".
    static QUrl balance(const QString &baseAddress, const SmsAccount &account);

    // A value as it goes into the query: its GB18030 bytes, each byte other than a letter, a
    // digit or one of "-._~" written as %XX.
    static QByteArray encodeValue(const QString &value);
    // The reverse, for readers of a request (the fake gateway): %XX to bytes, then GB18030.
    static QString decodeValue(const QByteArray &encoded);
};

} // namespace lend
