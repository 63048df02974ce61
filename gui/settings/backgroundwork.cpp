/*
 * Runs a piece of work on a std::thread while the calling thread spins a local event loop behind
 * an application-modal progress box. The worker posts percent reports to the box and, once
 * finished, a quit to the loop; the outcome is returned only after the thread is joined.
 */
#include "gui/settings/backgroundwork.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <exception>
#include <thread>

namespace lend {

ServiceOutcome runInBackground(QWidget *parent, const QString &label, const BackgroundWork &work)
{
    QProgressDialog box(label, QString(), 0, 100, parent);
    box.setObjectName(QStringLiteral("progressBox"));
    box.setWindowTitle(label);
    box.setWindowModality(Qt::ApplicationModal);
    box.setCancelButton(nullptr);
    box.setMinimumDuration(0);
    box.setAutoClose(false);
    box.setAutoReset(false);
    box.setValue(0);
    box.show();

    QEventLoop loop;
    ServiceOutcome outcome;
    // Reports cross to the interface thread as queued calls on the box, which drops any that
    // arrive after it is gone.
    const BackupService::Progress progress = [&box](int percent) {
        QMetaObject::invokeMethod(
            &box, [&box, percent] { box.setValue(percent); }, Qt::QueuedConnection);
    };
    std::thread worker([&] {
        try {
            outcome = work(progress);
        } catch (const std::exception &e) {
            outcome = {false, QString(), QString::fromUtf8(e.what())};
        }
        // The quit is queued, so if the work ends before exec starts, it waits in the queue and
        // still ends the loop.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // User input is held back, while paints and the queued reports still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Joining makes the worker's write of outcome visible before it is read.
    worker.join();
    return outcome;
}

} // namespace lend
