// Failures of the database layer: the engine's message and, for user-facing callers, the
// statement that failed is never shown (it may carry values of real borrowers).
#pragma once

#include <QString>
#include <stdexcept>

namespace lend {

class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace lend
