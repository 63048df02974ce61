/*
 * Builds the refusal messages for text fields: nothing when the text fits or can be stored,
 * otherwise a message naming the field.
 */
#include "core/store/addoutcome.h"

#include "core/common/gbk.h"

namespace lend {

std::optional<QString> inputLimitRefusal(const QString &label, const QString &text, int limit)
{
    // A text of exactly `limit` bytes still passes.
    if (gb18030ByteLength(text) <= limit)
        return std::nullopt;
    return QStringLiteral("%1不能超过%2个字节（一个汉字算两个）！").arg(label).arg(limit);
}

std::optional<QString> unstorableTextRefusal(const QString &label, const QString &text)
{
    if (isStorableText(text))
        return std::nullopt;
    return QStringLiteral("%1中含有无法保存的字符（不完整的字符或空字符），请删除后再保存！")
        .arg(label);
}

} // namespace lend
