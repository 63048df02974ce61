#include "core/store/addoutcome.h"

#include "core/common/gbk.h"

namespace lend {

std::optional<QString> inputLimitRefusal(const QString &label, const QString &text, int limit)
{
    if (gbkByteLength(text) <= limit)
        return std::nullopt;
    return QStringLiteral("%1不能超过%2个字节（一个汉字算两个）！").arg(label).arg(limit);
}

} // namespace lend
