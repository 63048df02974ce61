// What the collection window tests share: a book in a fresh data folder, the services a window
// is given (a scripted prompter that refuses a box inside a transaction, a recording desktop
// opener, a fixed clock at 2024-05-11 09:00) and a recording window opener.
#pragma once

#include "core/common/clock.h"
#include "core/store/runtimevalues.h"
#include "gui/services/recordingdesktopopener.h"
#include "gui/services/scriptedprompter.h"
#include "gui/services/windowservices.h"
#include "gui/support/recordingwindowopener.h"
#include "support/dates.h"
#include "support/testbook.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace lend::test {

struct CollectionServices
{
    CollectionServices()
    {
        values.programPath = book.programPath();
        prompter.watchTransactions(&book.db());
    }

    TestBook book;
    RunTimeValues values;
    ScriptedPrompter prompter;
    RecordingDesktopOpener desktop;
    FixedClock clock{DateTime(d("2024-05-11"), 9 * 3600)};
    RecordingWindowOpener windows;
    WindowServices services{&book.db(), values, prompter, desktop, clock};
};

// Runs `inside` on the modal window of type T once it is open (the call that opens it blocks
// until it closes); `inside` must close it. Fails the test when no such window opened.
template <typename T> class WhenModalOpens
{
public:
    explicit WhenModalOpens(std::function<void(T &)> inside) : m_inside(std::move(inside))
    {
        poll();
    }
    bool opened() const { return m_opened; }

private:
    void poll()
    {
        QTimer::singleShot(10, [this] {
            if (auto *window = qobject_cast<T *>(QApplication::activeModalWidget())) {
                m_opened = true;
                m_inside(*window);
                return;
            }
            if (++m_polls < 500)
                poll();
        });
    }

    std::function<void(T &)> m_inside;
    bool m_opened = false;
    int m_polls = 0;
};

template <typename T> T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

} // namespace lend::test
