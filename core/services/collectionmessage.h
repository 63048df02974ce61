// A collection text message: the template of DB/CKSMS.TXT filled for one recipient, and its
// length as the gateway bills it (70 characters a part).
#pragma once

#include <QString>

namespace lend {

// One recipient as the due list's "短信催款" lists it: mobile, customer name, agreed date and
// amount owed, separated by tabs. The amount is the rest of the line after the third tab.
struct MessageTarget
{
    QString mobile;
    QString name;
    QString date;
    QString amount;

    static MessageTarget parse(const QString &line);
};

class CollectionMessage
{
public:
    static constexpr int kPartLength = 70;

    // The template with the first "[顾客名称]", "[约定日期]" and "[还贷金额]" replaced by the
    // target's fields, in that order; a placeholder missing from the template puts its field in
    // front of the message instead.
    static QString fill(const QString &templateText, const MessageTarget &target);
    // Characters of the text, each Chinese character, letter, digit and each character of a
    // line break counting one.
    static int length(const QString &text);
    // Billed parts: the length divided by 70, rounded up; 0 for an empty text.
    static int parts(const QString &text);
    // "信息长度 N字 按M条短信计费(70字计一条)".
    static QString lengthLine(const QString &text);
    // The fixed note of the text-message window on billing.
    static QString billingNote();

    // The template file DB/CKSMS.TXT of the program folder (`programPath` ends with a
    // separator), a GBK text; empty when the file is missing or unreadable.
    static QString templatePath(const QString &programPath);
    static QString loadTemplate(const QString &programPath);
};

} // namespace lend
