#include "core/common/money.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace lend {

QString formatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // glibc prints the exact binary value; round that decimal text by hand so a value that is
    // exactly halfway goes away from zero, as the "0.00" display format does.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.60f", std::fabs(value));
    std::string text(buf);
    const auto point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1, decimals);
    const bool roundUp = text[point + 1 + decimals] >= '5';
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i];
    }
    std::string whole = digits.substr(0, digits.size() - decimals);
    std::string frac = digits.substr(digits.size() - decimals);
    std::string out = whole;
    if (decimals > 0)
        out += "." + frac;
    const bool isZero = out.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !isZero)
        out.insert(out.begin(), '-');
    return QString::fromStdString(out);
}

QString formatAmount(double yuan)
{
    return formatFixed(yuan, 2);
}

QString shortestText(double value)
{
    // Fixed notation (100000, not 1e+05) with the fewest digits that read back the same.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

} // namespace lend
