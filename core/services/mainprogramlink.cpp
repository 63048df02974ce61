#include "core/services/mainprogramlink.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

namespace lend {

namespace {

const QByteArray kCloseRequest = QByteArrayLiteral("close\n");
constexpr std::chrono::milliseconds kPollInterval{100};

// Runs the event loop for `duration` (the window stays responsive while it waits).
void pause(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

bool lockIsFree(const QString &path)
{
    QLockFile probe(path);
    // Never taken for stale by age: only a lock whose process has ended is stale.
    probe.setStaleLockTime(std::chrono::milliseconds::zero());
    if (!probe.tryLock(0))
        return false;
    probe.unlock();
    return true;
}

// Waits until the lock is free or `limit` has passed.
bool waitForFreeLock(const QString &path, std::chrono::milliseconds limit)
{
    for (std::chrono::milliseconds waited{0}; waited < limit; waited += kPollInterval) {
        if (lockIsFree(path))
            return true;
        pause(kPollInterval);
    }
    return lockIsFree(path);
}

// Whether the process `pid` runs the main program: the lock names it, and where the system
// tells which executable a process runs, that executable's name must be the main program's.
bool runsMainProgram(qint64 pid, const QString &lockedBy)
{
    if (lockedBy != MainProgramLink::mainProgramName())
        return false;
    const QFileInfo executable(QStringLiteral("/proc/%1/exe").arg(pid));
    if (!QFileInfo::exists(QStringLiteral("/proc/self/exe")))
        return true;
    const QString target = executable.symLinkTarget();
    return QFileInfo(target).fileName() == MainProgramLink::mainProgramName();
}

} // namespace

MainProgramLink::MainProgramLink(const QString &programPath, QString program, QStringList arguments)
    : m_programPath(QDir(programPath).absolutePath()), m_program(std::move(program)),
      m_arguments(std::move(arguments))
{
}

MainProgramLink::~MainProgramLink()
{
    if (m_server)
        m_server->close();
}

QString MainProgramLink::mainProgramName()
{
    return QStringLiteral("lendmain");
}

QString MainProgramLink::linkName(const QString &programPath)
{
    // The folder by its real path: a second lendmain reaching the same folder through a link
    // must find the first one's lock.
    const QString canonical = QFileInfo(programPath).canonicalFilePath();
    const QByteArray folder =
        (canonical.isEmpty() ? QDir(programPath).absolutePath() : canonical).toUtf8();
    return QStringLiteral("lendmain-") +
           QString::fromLatin1(
               QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24));
}

QString MainProgramLink::lockFilePath(const QString &programPath)
{
    return QDir::temp().filePath(linkName(programPath) + QStringLiteral(".lock"));
}

bool MainProgramLink::listen(std::function<void()> onCloseRequest)
{
    m_lock = std::make_unique<QLockFile>(lockFilePath(m_programPath));
    m_lock->setStaleLockTime(std::chrono::milliseconds::zero());
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    // A socket left by a main program that ended abnormally is removed; the lock says none runs.
    QLocalServer::removeServer(linkName(m_programPath));
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(linkName(m_programPath)))
        return true;
    QLocalServer *server = m_server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, onCloseRequest] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, onCloseRequest] {
                if (socket->readAll().contains(kCloseRequest.trimmed()))
                    onCloseRequest();
            });
        }
    });
    return true;
}

bool MainProgramLink::isRunning() const
{
    return !lockIsFree(lockFilePath(m_programPath));
}

MainProgramLink::Ending MainProgramLink::endRunning(std::chrono::milliseconds grace)
{
    const QString lockPath = lockFilePath(m_programPath);
    if (lockIsFree(lockPath))
        return Ending::NotRunning;

    QLocalSocket socket;
    socket.connectToServer(linkName(m_programPath));
    if (socket.waitForConnected(1000)) {
        socket.write(kCloseRequest);
        socket.waitForBytesWritten(1000);
    }
    if (waitForFreeLock(lockPath, grace))
        return Ending::Closed;

    qint64 pid = 0;
    QString host;
    QString lockedBy;
    QLockFile lock(lockPath);
    if (!lock.getLockInfo(&pid, &host, &lockedBy) || pid <= 0 || !runsMainProgram(pid, lockedBy))
        return Ending::StillRunning;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    return waitForFreeLock(lockPath, grace) ? Ending::Forced : Ending::StillRunning;
}

bool MainProgramLink::startProgram()
{
    return !m_program.isEmpty() && QProcess::startDetached(m_program, m_arguments);
}

} // namespace lend
