/*
 * Parses one command's words into option values and positional words, then reads typed values from
 * them on demand. parse stores each option as raw text keyed by its name without "--", and a
 * switch as empty text. Every reader starts from text, so an absent option becomes a UsageError
 * naming it. Each typed reader adds its own check on top of the one below it (number, then
 * nonNegativeNumber, then masked). Every failure throws a UsageError; no reader falls back to a
 * default value.
 */
#include "cli/arguments.h"

#include <cmath>

namespace lend::cli {

namespace {

QString optionText(const QString &name)
{
    return QStringLiteral("--") + name;
}

// Searches the command's definitions one by one. It returns a pointer into `options`, valid only
// while that list lives, or null when no definition has the name.
const OptionDef *findOption(const QList<OptionDef> &options, const QString &name)
{
    for (const OptionDef &option : options) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

UsageError badValue(const QString &name, const QString &what, const QString &value)
{
    return UsageError(QStringLiteral("选项 %1 的值%2：%3").arg(optionText(name), what, value));
}

} // namespace

Arguments Arguments::parse(const QStringList &words, const QList<OptionDef> &options,
                           int maxPositionals)
{
    Arguments args;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        // A bare "-" counts as a positional word, not an option. Positionals are counted against
        // maxPositionals before one is appended, so with a limit of 0 the first positional is
        // already rejected.
        if (!word.startsWith(u'-') || word == QStringLiteral("-")) {
            if (args.m_positionals.size() >= maxPositionals)
                throw UsageError(QStringLiteral("多余的参数：%1").arg(word));
            args.m_positionals << word;
            continue;
        }
        // Only the long form is accepted, so a word with a single leading dash such as "-x" is
        // reported as an unknown option.
        if (!word.startsWith(QStringLiteral("--")))
            throw UsageError(QStringLiteral("未知的选项：%1").arg(word));
        const qsizetype equals = word.indexOf(u'=');
        // The name runs from after "--" to the first "=", or to the end of the word when there is
        // none. For "--rate=5", equals is 6, mid(2, 4) gives "rate", and the value is mid(7),
        // giving "5".
        const QString name = word.mid(2, equals < 0 ? -1 : equals - 2);
        const OptionDef *option = findOption(options, name);
        if (!option)
            throw UsageError(QStringLiteral("未知的选项：%1").arg(optionText(name)));
        // The name is checked against names already stored, so a repeated switch is rejected just
        // like a repeated valued option.
        if (args.m_values.contains(name))
            throw UsageError(QStringLiteral("选项 %1 重复出现").arg(optionText(name)));
        QString value;
        if (!option->takesValue()) {
            if (equals >= 0)
                throw UsageError(QStringLiteral("选项 %1 不带值").arg(optionText(name)));
        } else if (equals >= 0) {
            value = word.mid(equals + 1);
        } else if (i + 1 < words.size()) {
            value = words.at(++i);
        }
        // An empty value, whether from "--name=" or from a valued option given last, is reported
        // the same way as a missing one.
        if (option->takesValue() && value.isEmpty())
            throw UsageError(
                QStringLiteral("选项 %1 缺少值 %2").arg(optionText(name), option->valueName));
        args.m_values.insert(name, value);
    }
    return args;
}

bool Arguments::isSet(const QString &name) const
{
    return m_values.contains(name);
}

QString Arguments::text(const QString &name) const
{
    const auto it = m_values.constFind(name);
    if (it == m_values.cend())
        throw UsageError(QStringLiteral("缺少选项 %1").arg(optionText(name)));
    return *it;
}

double Arguments::number(const QString &name) const
{
    const QString value = text(name);
    bool ok = false;
    const double result = value.toDouble(&ok);
    // Text that converts but is not finite (infinity or NaN) is rejected in the same way as text
    // that does not convert.
    if (!ok || !std::isfinite(result))
        throw badValue(name, QStringLiteral("不是数字"), value);
    return result;
}

double Arguments::nonNegativeNumber(const QString &name) const
{
    const double result = number(name);
    if (result < 0)
        throw badValue(name, QStringLiteral("不能为负数"), text(name));
    return result;
}

double Arguments::masked(const QString &name, NumberMask mask) const
{
    const double result = nonNegativeNumber(name);
    if (!fitsMask(result, mask))
        throw badValue(name,
                       QStringLiteral("超出范围（0 到 %1）")
                           .arg(QString::number(mask.maximum(), 'f', mask.decimals)),
                       text(name));
    return result;
}

Date Arguments::date(const QString &name) const
{
    const QString value = text(name);
    const auto result = Date::parseIso(value);
    if (!result)
        throw badValue(name, QStringLiteral("不是日期（YYYY-MM-DD）"), value);
    return *result;
}

DateTime Arguments::dateTime(const QString &name) const
{
    const QString value = text(name);
    const auto result = DateTime::parseIso(value);
    if (!result)
        throw badValue(name, QStringLiteral("不是时间（YYYY-MM-DD[ HH:MM:SS]）"), value);
    return *result;
}

int Arguments::integer(const QString &name, int min, int max) const
{
    const QString value = text(name);
    bool ok = false;
    const int result = value.toInt(&ok);
    if (!ok)
        throw badValue(name, QStringLiteral("不是整数"), value);
    if (result < min || result > max)
        throw badValue(name, QStringLiteral("须在 %1 到 %2 之间").arg(min).arg(max), value);
    return result;
}

int Arguments::choice(const QString &name, const QStringList &names) const
{
    const QString value = text(name);
    // Matching is exact and case-sensitive. The returned index is the position in `names`, so
    // callers must map it back to their own enum or list in the same order.
    const qsizetype index = names.indexOf(value);
    if (index < 0)
        throw badValue(
            name, QStringLiteral("无效（可选 %1）").arg(names.join(QStringLiteral(", "))), value);
    return static_cast<int>(index);
}

} // namespace lend::cli
