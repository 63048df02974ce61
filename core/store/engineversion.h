// The database engine the program runs on, for the About window and lendctl --version.
#pragma once

#include <QString>

namespace lend {

class EngineVersion
{
public:
    // SQLite's release, such as "3.51.3".
    static QString sqlite();
    // SQLCipher's release and edition, such as "4.14.0 community".
    static QString sqlcipher();
};

} // namespace lend
