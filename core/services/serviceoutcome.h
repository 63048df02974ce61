// What a backup or restore tells its window: success or not, the message to show as it
// stands, and for logs and the command line the reason of a failure.
#pragma once

#include <QString>

namespace lend {

struct ServiceOutcome
{
    bool ok = false;
    QString message; // the user-facing text
    QString reason;  // why it failed; empty on success
};

} // namespace lend
