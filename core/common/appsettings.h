// Settings that live outside the database, in one INI file in the user's configuration
// folder. Each falls back to a built-in default, so a missing file changes nothing.
#pragma once

#include <QString>

namespace lend {

class AppSettings
{
public:
    // The file: $XDG_CONFIG_HOME/lend/lend.ini (or ~/.config/lend/lend.ini).
    static QString filePath();

    // Key of the encrypted database files DB/ZYDB.dat and DB/ZYDBSS.dat.
    static QString databaseKey();
    static QString updateServer();
    // The publisher's Ed25519 public key (base64) that update lists must be signed with;
    // without the key update/publicKey the key built into the program.
    static QString updatePublicKey();
    static QString smsGateway();
    // How many daily automatic backups Bak/ keeps ("backup/keep"); a missing, non-numeric or
    // non-positive value gives kDefaultDailyBackupKeep.
    static int dailyBackupKeep();

    // The maker's lines of the About window: a notice line, a telephone line, and the web
    // site that a click on any of them opens.
    static QString makerNotice();
    static QString makerTelephone();
    static QString makerWebSite();

    static constexpr const char *kDefaultDatabaseKey = "mqtw51729036";
    static constexpr int kDefaultDailyBackupKeep = 30;
};

} // namespace lend
