// Failures of the database layer: the engine's message and, for user-facing callers, the
// statement that failed is never shown (it may carry values of real borrowers).
#pragma once

#include <QString>
#include <stdexcept>

namespace lend {

class StoreError : public std::runtime_error
{
public:
    // Busy: another connection held the file's lock longer than the busy time-out; the same
    // action may succeed when tried again.
    enum class Kind { Other, Busy };

    explicit StoreError(const QString &message, Kind kind = Kind::Other)
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind)
    {
    }
    const QString &message() const { return m_message; }
    Kind kind() const { return m_kind; }

private:
    QString m_message;
    Kind m_kind;
};

} // namespace lend
