// The update server over HTTP or HTTPS (Qt Network): each file is fetched by a fresh request
// that follows redirects (never from https down to http) and gives up after a time-out without
// data, so a silent server ends the update instead of hanging it. The wait runs a local event
// loop, so a window stays responsive while a file downloads.
#pragma once

#include "core/services/updateserver.h"

#include <QUrl>

#include <chrono>

namespace lend {

class HttpUpdateServer final : public UpdateServer
{
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{30000};

    // `baseAddress` is "http://host[:port]/[folder/]"; only http and https are used.
    explicit HttpUpdateServer(const QString &baseAddress,
                              std::chrono::milliseconds timeout = kDefaultTimeout);

    bool hostResolves() override;
    std::optional<QByteArray> fetch(const QString &path, const Progress &progress) override;

    // The address of `path` below the base: each part of the path percent-encoded.
    QUrl addressOf(const QString &path) const;

private:
    QUrl m_base;
    std::chrono::milliseconds m_timeout;
};

} // namespace lend
