#include "core/ledger/amountinput.h"

#include <cmath>

namespace lend {

double NumberMask::maximum() const
{
    return std::pow(10.0, integerDigits) - std::pow(10.0, -decimals);
}

bool fitsMask(double value, NumberMask mask)
{
    // What the box would show rounded to its decimals must fit its digits: half a unit of the
    // last decimal above the maximum is already too much.
    return std::isfinite(value) && value >= 0 &&
           value < std::pow(10.0, mask.integerDigits) - 0.5 * std::pow(10.0, -mask.decimals);
}

std::optional<double> parseMasked(const QString &text, NumberMask mask)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !fitsMask(value, mask))
        return std::nullopt;
    return value;
}

QString badAmountMessage()
{
    return QStringLiteral("输入的金额不正确！");
}

} // namespace lend
