/*
 * Two Enter key filters. EnterAsTab is installed on every child widget of a container and moves
 * the focus from an input to the next Tab stop inside that container. EnterAction is installed on
 * one control and turns Enter into a callback. Each filter is a QObject child of the widget it
 * serves, so it lives as long as that widget.
 */
#include "gui/widgets/enterkeys.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace lend {

namespace {

bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

class EnterAsTab final : public QObject
{
public:
    explicit EnterAsTab(QWidget *container) : QObject(container), m_container(container) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isEnter(event))
            return false;
        // The filter sits on every child, so the checks below decide which widgets it acts for;
        // any other widget gets its Enter untouched.
        auto *field = qobject_cast<QWidget *>(watched);
        if (!field || !m_container->isAncestorOf(field))
            return false;
        const bool ctrl = static_cast<QKeyEvent *>(event)->modifiers() & Qt::ControlModifier;
        if (qobject_cast<QPlainTextEdit *>(field) && !ctrl)
            return false; // a new line inside a multi-line field
        const bool input = qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field) ||
                           qobject_cast<QAbstractSpinBox *>(field) ||
                           qobject_cast<QPlainTextEdit *>(field);
        if (!input)
            return false;
        // A box's own line edit passes the focus on from the box.
        QWidget *from = field->parentWidget() && qobject_cast<QComboBox *>(field->parentWidget())
                            ? field->parentWidget()
                            : field;
        QWidget *next = from->nextInFocusChain();
        // Only Tab-focusable, enabled widgets inside the container that would be visible with it
        // count; reaching `from` again means there is no other stop, and the focus stays put.
        while (next && next != from &&
               (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() ||
                !next->isVisibleTo(m_container) || !m_container->isAncestorOf(next)))
            next = next->nextInFocusChain();
        if (next && next != from)
            next->setFocus(Qt::TabFocusReason);
        // Enter on an input is consumed even when the focus did not move, so it never reaches a
        // default button.
        return true;
    }

private:
    QWidget *m_container;
};

class EnterAction final : public QObject
{
public:
    EnterAction(QObject *parent, std::function<void()> action)
        : QObject(parent), m_action(std::move(action))
    {
    }

    // Every Enter or Return press is taken, with any modifiers, and the control itself never sees
    // it; other keys pass through.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!isEnter(event))
            return false;
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};

} // namespace

void installEnterAsTab(QWidget *container)
{
    auto *filter = new EnterAsTab(container);
    const QList<QWidget *> inputs = container->findChildren<QWidget *>();
    for (QWidget *input : inputs)
        input->installEventFilter(filter);
}

void onEnterKey(QWidget *control, std::function<void()> action)
{
    control->installEventFilter(new EnterAction(control, std::move(action)));
}

} // namespace lend
