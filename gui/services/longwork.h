// Long work on the one user-interface thread: while the statements of a connection run, the
// window keeps painting; once the work has taken longer than `showAfter` (half a second), a
// progress window shows the work's text with "取消", which stops it. Lives for one piece of
// work:
//
//   LongWork work(db, this, QStringLiteral("正在统计，请稍候…"));
//   rows = query.run(filter);              // a StoreError when cancelled
//   if (work.wasCancelled()) ...
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <chrono>

class QProgressDialog;
class QWidget;

namespace lend {

class Database;

class LongWork
{
public:
    LongWork(Database &db, QWidget *parent, const QString &text,
             std::chrono::milliseconds showAfter = std::chrono::milliseconds(500));
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;
    // Takes the handler off the connection and closes the progress window.
    ~LongWork();

    bool wasShown() const { return m_shown; }
    bool wasCancelled() const { return m_cancelled; }

private:
    // Called while a statement runs; false stops it.
    bool carryOn();

    Database &m_db;
    QPointer<QWidget> m_parent;
    QString m_text;
    std::chrono::milliseconds m_showAfter;
    QElapsedTimer m_clock;
    QProgressDialog *m_dialog = nullptr;
    bool m_shown = false;
    bool m_cancelled = false;
};

} // namespace lend
