#include "gui/services/longwork.h"

#include "core/store/database.h"
#include "gui/widgets/controlnames.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

namespace lend {

namespace {

// About a millisecond of the engine's work between two looks at the window.
constexpr int kSteps = 20000;

} // namespace

LongWork::LongWork(Database &db, QWidget *parent, const QString &text,
                   std::chrono::milliseconds showAfter)
    : m_db(db), m_parent(parent), m_text(text), m_showAfter(showAfter)
{
    m_clock.start();
    m_db.setProgressHandler([this] { return carryOn(); }, kSteps);
}

LongWork::~LongWork()
{
    m_db.setProgressHandler({});
    delete m_dialog;
}

bool LongWork::carryOn()
{
    if (!m_dialog && m_clock.elapsed() >= m_showAfter.count()) {
        // Modal: while it shows, the rest of the window takes no input, so nothing else can
        // start on the connection; until then user input waits in the queue.
        m_dialog = new QProgressDialog(m_text, QStringLiteral("取消"), 0, 0, m_parent);
        m_dialog->setObjectName(QStringLiteral("longWorkDialog"));
        m_dialog->setWindowTitle(QApplication::applicationDisplayName());
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        if (auto *cancel = m_dialog->findChild<QPushButton *>())
            nameButton(cancel, QStringLiteral("longWorkCancelButton"));
        m_dialog->show();
        m_shown = true;
    }
    QApplication::processEvents(m_dialog ? QEventLoop::AllEvents
                                         : QEventLoop::ExcludeUserInputEvents);
    if (m_dialog && m_dialog->wasCanceled())
        m_cancelled = true;
    return !m_cancelled;
}

} // namespace lend
