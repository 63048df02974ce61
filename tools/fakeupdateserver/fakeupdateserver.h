// A small HTTP server for trying the updater without the publisher's server: it serves the
// files of one folder (its document root, holding HcJD/UpdateCnt.txt, HcJD/CLIENT/...,
// HcJD/SQL/...) on 127.0.0.1 at a free port. On request it shows the busy mark, waits before
// answering (or never answers), cuts chosen files short, and redirects a prefix, so tests and
// people can see how the updater meets a busy, slow, silent or broken server.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <chrono>

namespace lend {

class FakeUpdateServer : public QObject
{
    Q_OBJECT

public:
    explicit FakeUpdateServer(QString root, QObject *parent = nullptr);

    // Listens on 127.0.0.1; port 0 takes a free one. False when the port is taken.
    bool start(quint16 port = 0);
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:PORT/", the base address the updater is given.
    QString baseAddress() const;

    // /HcJD/NowUpLoad.txt answers (empty) even where the folder holds none.
    void setBusy(bool busy) { m_busy = busy; }
    // Every answer waits this long; never answering at all with `silent`.
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    void setSilent(bool silent) { m_silent = silent; }
    // These request paths ("/HcJD/SQL/a.sql") announce their full size but send only half and
    // close the connection.
    void setBroken(const QStringList &paths)
    {
        m_broken = QSet<QString>(paths.begin(), paths.end());
    }
    // Requests below "/moved/" are redirected (302) to the same path without it.
    static QString redirectPrefix() { return QStringLiteral("/moved/"); }

    // The paths requested so far, in order.
    const QStringList &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &path);

    QString m_root;
    QTcpServer m_server;
    bool m_busy = false;
    bool m_silent = false;
    std::chrono::milliseconds m_delay{0};
    QSet<QString> m_broken;
    QStringList m_requests;
};

} // namespace lend
