// The commands of the "数据库维护" menu that are dialogs rather than windows: the backup (a save
// dialog, the backup with its progress, the message), the restore (an open dialog, the check of
// the file, the swap with the program's connection closed, the message), and the daily
// automatic backup written when the main window closes.
#pragma once

#include "gui/services/windowservices.h"

#include <QString>
#include <functional>

class QWidget;

namespace lend {

// Proposes Bak/ (created when missing) and the day as yyyyMMdd.JDBK, backs up the data folder
// to the chosen file and tells how it went. `key` is the key the database was opened with.
void backUpDataFolder(QWidget *parent, const WindowServices &services, const QString &key);

enum class RestoreResult {
    Cancelled, // no file chosen
    Refused,   // the file failed its checks; nothing was closed or replaced
    Restored,  // the files are in place: the program must end
    Failed,    // the swap failed after the connection was closed: the program must end
};

// Asks for a backup file, checks it, and only when it passes calls `closeConnection` and puts
// its files in place. The password gate comes before, at the caller.
RestoreResult restoreDataFolder(QWidget *parent, const WindowServices &services, const QString &key,
                                const std::function<void()> &closeConnection);

// The day's automatic backup (Bak/auto-yyyyMMdd.JDBK) unless it exists, keeping the newest
// `keep`; a failure is shown in one message. Nothing happens without a database.
void runDailyBackup(QWidget *parent, const WindowServices &services, const QString &key, int keep);

} // namespace lend
