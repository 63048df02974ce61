// A plan that cannot compute its lines (no instalments chosen, no annuity without interest).
#pragma once

#include <QString>

#include <stdexcept>

namespace lend {

class PlanError : public std::runtime_error
{
public:
    explicit PlanError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace lend
