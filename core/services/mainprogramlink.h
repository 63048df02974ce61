// The link between the running main program of one program folder and the updater. lendmain
// holds a lock file and listens on a local socket, both named after its program folder, so
// the updater finds the lendmain of its own folder only (never another installation's, never
// a process that merely has a similar name), asks it to close (it saves its layouts as on
// any close) and ends it by force only when it has not closed after the grace period.
#pragma once

#include "core/services/mainprogram.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace lend {

class MainProgramLink final : public MainProgram
{
public:
    static constexpr std::chrono::milliseconds kDefaultGrace{5000};

    // `programPath`: the program folder; `program` and `arguments`: how start() runs lendmain.
    explicit MainProgramLink(const QString &programPath, QString program = {},
                             QStringList arguments = {});
    ~MainProgramLink() override;

    // lendmain's side: takes the folder's lock and listens for the request to close, which
    // calls `onCloseRequest`. False when another lendmain of the folder holds the lock.
    bool listen(std::function<void()> onCloseRequest);

    // The updater's side.
    bool isRunning() const;
    enum class Ending { NotRunning, Closed, Forced, StillRunning };
    Ending endRunning(std::chrono::milliseconds grace = kDefaultGrace);
    void end() override { endRunning(); }
    // Starts lendmain detached; false when it could not be started.
    bool startProgram();
    void start() override { startProgram(); }

    // The name of the lock file and of the local socket for a program folder.
    static QString linkName(const QString &programPath);
    static QString lockFilePath(const QString &programPath);
    // The process name lendmain runs under; only a process of this name is ever ended.
    static QString mainProgramName();

private:
    QString m_programPath;
    QString m_program;
    QStringList m_arguments;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace lend
