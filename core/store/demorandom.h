// The random source of the demo book: splitmix64 with its own range functions, so that one
// seed gives the same book with every compiler and standard library (the distributions of
// <random> are not specified bit for bit).
#pragma once

#include <QString>
#include <QtGlobal>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace lend {

class DemoRandom
{
public:
    explicit DemoRandom(quint64 seed) : m_state(seed) {}

    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // In [0, 1).
    double real() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double real(double low, double high) { return low + (high - low) * real(); }

    // In [low, high], both ends included.
    int between(int low, int high)
    {
        return low + static_cast<int>(real() * (static_cast<double>(high) - low + 1));
    }

    bool chance(double probability) { return real() < probability; }

    template <typename T> const T &pick(const std::vector<T> &values)
    {
        return values[static_cast<size_t>(between(0, static_cast<int>(values.size()) - 1))];
    }

    // Index chosen with the given relative weights.
    int weighted(std::initializer_list<double> weights)
    {
        double sum = 0;
        for (double w : weights)
            sum += w;
        double target = real() * sum;
        int index = 0;
        for (double w : weights) {
            if (target < w)
                return index;
            target -= w;
            ++index;
        }
        return index - 1;
    }

    // A decimal text of exactly `count` digits.
    QString digits(int count)
    {
        QString text;
        text.reserve(count);
        for (int i = 0; i < count; ++i)
            text += QChar(u'0' + between(0, 9));
        return text;
    }

    // Rounded to `step` (1000 for whole thousands of yuan).
    static double roundTo(double value, double step) { return std::round(value / step) * step; }

private:
    quint64 m_state;
};

} // namespace lend
