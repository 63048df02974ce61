// Plays the user's part in the modal dialogs a window opens while a test drives it: each step
// waits for the next modal dialog of its type and acts on it (fills a box, presses a button).
// Steps are taken in order, one per turn of the event loop that runs the dialog, so a dialog
// that stays open after a refused confirmation meets the next step. A test checks at its end
// that every step was taken.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace lend::test {

class ModalScript
{
public:
    ModalScript()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { turn(); });
    }

    // The next modal dialog must be a T; `act` plays it.
    template <typename T> void then(std::function<void(T &)> act)
    {
        m_steps.push_back({[](QWidget *w) { return qobject_cast<T *>(w) != nullptr; },
                           [act](QWidget *w) { act(*qobject_cast<T *>(w)); },
                           QString::fromLatin1(T::staticMetaObject.className())});
        m_timer.start();
    }

    int pending() const { return static_cast<int>(m_steps.size()); }
    // The dialog types each step met, in order; a step that met another type notes it here.
    const QStringList &met() const { return m_met; }

private:
    struct Step
    {
        std::function<bool(QWidget *)> matches;
        std::function<void(QWidget *)> act;
        QString type;
    };

    // The action runs from a timer of its own: a dialog it opens runs a nested event loop in
    // which this script's timer must go on turning.
    void turn()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || m_steps.empty() || m_acting)
            return;
        Step step = m_steps.front();
        m_steps.pop_front();
        if (m_steps.empty())
            m_timer.stop();
        if (!step.matches(modal)) {
            m_met << QStringLiteral("expected %1, met %2")
                         .arg(step.type, QLatin1String(modal->metaObject()->className()));
            // Closing the stranger lets the test go on and report it.
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        m_met << step.type;
        m_acting = true;
        QTimer::singleShot(0, [this, act = step.act, target = QPointer<QWidget>(modal)] {
            m_acting = false;
            if (target)
                act(target);
        });
    }

    std::deque<Step> m_steps;
    QStringList m_met;
    QTimer m_timer;
    bool m_acting = false;
};

} // namespace lend::test
