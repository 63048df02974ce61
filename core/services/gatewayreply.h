// Reading the text-message gateway's answer: a small web page whose body text is a whole
// number, optionally followed by ":" and a detail text. For a send a number of 0 or more means
// accepted, for a balance query it is the messages left; a negative number is an error code.
// The page is read as text, without a browser: the body's text up to the next tag.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace lend {

class GatewayReply
{
public:
    // The page's text: in the character set its Content-Type names (UTF-8, or GBK and its
    // relatives); without one, UTF-8 when the bytes are valid UTF-8, GB18030 otherwise.
    static QString decode(const QByteArray &body, const QByteArray &contentType);

    // The text inside the page's body element (after "<body …>"); the whole page when it has
    // no body tag, as a browser puts a bare text into a body of its own.
    static QString bodyText(const QString &page);
    // The body text up to the next tag, without surrounding blanks, and before the first ":".
    static QString code(const QString &page);
    // The body text after its first ":", up to the next tag.
    static QString detail(const QString &page);
    // The code as a number: an optional sign and digits only; nothing for anything else
    // (an empty text, a lone sign, a page that is not the gateway's answer).
    static std::optional<qint64> number(const QString &code);

    // The status line for an error code (negative); empty for a code the gateway does not list.
    static QString errorText(qint64 code, const QString &detail);

    // The status texts of the send window.
    static QString networkFailureText(); // no answer, or an answer without a page
    static QString notANumberText();     // the page is not the gateway's answer
    static QString balanceText(const QString &code);
    static QString finishedText();
    static QString missingEnterpriseIdText();
    static QString missingUserNameText();
    static QString missingPasswordText();
};

} // namespace lend
