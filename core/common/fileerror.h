// Failures reading, writing or copying a file: the message names the file and the reason the
// system gave, so a caller can show or log it as it stands.
#pragma once

#include <QString>
#include <stdexcept>

namespace lend {

class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace lend
