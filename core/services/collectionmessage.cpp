/*
 * Parses one tab-separated recipient line and fills the collection template with that recipient's
 * name, date and amount. It also measures a text in Unicode code points, works out how many
 * 70-character parts it is billed as, and loads the template file from the program folder by
 * decoding its bytes with fromGb18030.
 */
#include "core/services/collectionmessage.h"

#include "core/common/gbk.h"
#include "core/common/textlist.h"

#include <QFile>

namespace lend {

MessageTarget MessageTarget::parse(const QString &line)
{
    MessageTarget target;
    QString rest = line;
    // The fields are filled in this order. When the line runs out of tabs, the remainder goes to
    // the current field and the later fields keep their empty defaults: "138\t张三" gives a mobile,
    // a name and an empty date and amount.
    QString *const fields[] = {&target.mobile, &target.name, &target.date};
    for (QString *field : fields) {
        const qsizetype tab = rest.indexOf(u'\t');
        if (tab < 0) {
            *field = rest;
            return target;
        }
        *field = rest.left(tab);
        rest = rest.mid(tab + 1);
    }
    // Whatever follows the third tab, including any further tabs, becomes the amount.
    target.amount = rest;
    return target;
}

QString CollectionMessage::fill(const QString &templateText, const MessageTarget &target)
{
    // The placeholders are replaced one after another on the growing text, name first, then date,
    // then amount.
    QString text = replaceFirst(templateText, QStringLiteral("[顾客名称]"), target.name);
    text = replaceFirst(text, QStringLiteral("[约定日期]"), target.date);
    return replaceFirst(text, QStringLiteral("[还贷金额]"), target.amount);
}

int CollectionMessage::length(const QString &text)
{
    // A character outside the basic plane is one character, not its two UTF-16 halves.
    return static_cast<int>(text.toUcs4().size());
}

int CollectionMessage::parts(const QString &text)
{
    // Ceiling division by kPartLength: 0 characters give 0 parts, 70 give 1, and 71 give
    // (71+69)/70 = 2.
    return (length(text) + kPartLength - 1) / kPartLength;
}

QString CollectionMessage::lengthLine(const QString &text)
{
    return QStringLiteral("信息长度 %1字 按%2条短信计费(70字计一条)")
        .arg(length(text))
        .arg(parts(text));
}

QString CollectionMessage::billingNote()
{
    return QStringLiteral("注意：短信按70个字1条计算费用，字母数字与汉字都算一个字，这里的内容"
                          "自动替换生成，有可能部分信息超过70个字长度");
}

QString CollectionMessage::templatePath(const QString &programPath)
{
    return programPath + QStringLiteral("DB/CKSMS.TXT");
}

QString CollectionMessage::loadTemplate(const QString &programPath)
{
    QFile file(templatePath(programPath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file that opens but is empty decodes to an empty template, the same result as a failed
    // open.
    return fromGb18030(file.readAll());
}

} // namespace lend
