// Where online updates come from: the update server below its base address. The plan asks
// through this interface, so it runs the same against the real HTTP client (HttpUpdateServer)
// and against a fake in tests.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace lend {

class UpdateServer
{
public:
    // Bytes received so far and the size the server announced (-1 when it announced none).
    using Progress = std::function<void(qint64 received, qint64 total)>;

    virtual ~UpdateServer();

    // Whether the server's host name resolves to an address: the program is online then.
    virtual bool hostResolves() = 0;
    // The file at `path` below the base address ("HcJD/UpdateCnt.txt"); nothing on any failure
    // (no connection, a missing file, an error status, a time-out).
    virtual std::optional<QByteArray> fetch(const QString &path, const Progress &progress) = 0;
};

} // namespace lend
