/*
 * Makes Enter act as Tab in one window. installEnterAsTab attaches a single filter, owned by the
 * window, to the line edits, combo boxes, spin boxes and text editors that exist at that moment,
 * and the filter moves the focus along the window's focus chain. Inputs created later are not
 * watched.
 */
#include "gui/widgets/enterastab.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace lend {

namespace {

class EnterAsTab : public QObject
{
public:
    explicit EnterAsTab(QWidget *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const bool memo =
            qobject_cast<QPlainTextEdit *>(watched) || qobject_cast<QTextEdit *>(watched);
        // In a multi-line editor plain Enter stays a line break; only Ctrl+Enter moves on.
        if (memo && !(key->modifiers() & Qt::ControlModifier))
            return false;
        // The focus chain of the window, as Tab follows it.
        QWidget *next = m_window->focusWidget();
        if (!next)
            return false;
        next = next->nextInFocusChain();
        // Disabled, hidden and non-Tab-focus widgets are skipped; coming back round to the current
        // focus widget ends the walk, and that widget keeps the focus.
        while (next && next != m_window->focusWidget() &&
               (!next->isEnabled() || !next->isVisible() || !(next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
        if (next)
            next->setFocus(Qt::TabFocusReason);
        // Enter is consumed even when no other widget takes the focus, so it never reaches a
        // default button.
        return true;
    }

private:
    QWidget *m_window;
};

} // namespace

void installEnterAsTab(QWidget *window)
{
    auto *filter = new EnterAsTab(window);
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(child) || qobject_cast<QComboBox *>(child) ||
            qobject_cast<QAbstractSpinBox *>(child) || qobject_cast<QPlainTextEdit *>(child) ||
            qobject_cast<QTextEdit *>(child))
            child->installEventFilter(filter);
    }
}

} // namespace lend
