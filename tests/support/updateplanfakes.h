// Fakes around the update plan for its tests: progress that records what the window would
// show, a main program that counts how it was ended and started, and an update server that
// serves a document root from the disk without a network.
#pragma once

#include "core/services/mainprogram.h"
#include "core/services/updateplan.h"
#include "core/services/updateserver.h"

#include <QFile>
#include <QStringList>

namespace lend::test {

class RecordingProgress final : public UpdateProgress
{
public:
    void showStatus(const QString &text) override { statuses << text; }
    void showCaption(const QString &caption) override { captions << caption; }
    void showDownloadPage() override { ++downloadPageShown; }
    void showTransfer(qint64 received, qint64 total) override
    {
        if (received == 0 && total == 0)
            ++transfersStarted;
    }

    QStringList statuses;
    QStringList captions;
    int downloadPageShown = 0;
    int transfersStarted = 0;
};

class RecordingMainProgram final : public MainProgram
{
public:
    void end() override { events << QStringLiteral("end"); }
    void start() override { events << QStringLiteral("start"); }
    QStringList events;
};

class FolderUpdateServer final : public UpdateServer
{
public:
    explicit FolderUpdateServer(QString root, bool resolves = true)
        : m_root(std::move(root)), m_resolves(resolves)
    {
    }
    bool hostResolves() override { return m_resolves; }
    std::optional<QByteArray> fetch(const QString &path, const Progress &progress) override
    {
        requests << path;
        QFile file(m_root + u'/' + path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray bytes = file.readAll();
        if (progress)
            progress(bytes.size(), bytes.size());
        return bytes;
    }
    QStringList requests;

private:
    QString m_root;
    bool m_resolves;
};

} // namespace lend::test
