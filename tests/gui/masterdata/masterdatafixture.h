// What the master-data window tests share: a fresh data folder with its database, the services
// a window is given (a scripted prompter that refuses any box inside a transaction, a fixed
// clock), and the check that every control a person operates is named.
#pragma once

#include "core/common/clock.h"
#include "core/store/runtimevalues.h"
#include "gui/services/recordingdesktopopener.h"
#include "gui/services/scriptedprompter.h"
#include "gui/services/windowservices.h"
#include "support/dates.h"
#include "support/testdatabase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace lend::test {

struct MasterDataFixture
{
    MasterDataFixture()
    {
        values.programPath = book.folder().programPath();
        prompter.watchTransactions(&book.db());
    }

    TestDatabase book;
    RunTimeValues values;
    ScriptedPrompter prompter;
    RecordingDesktopOpener desktop;
    FixedClock clock{DateTime(d("2011-03-20"), 10 * 3600)};
    WindowServices services{&book.db(), values, prompter, desktop, clock};
};

template <typename T> T *control(const QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Typing as the keyboard does, one character at a time (QTest::keyClicks takes ASCII only).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Controls without an object name, or without anything a screen reader would read for them
// (an accessible name, or a label whose buddy they are). Parts of composite controls are
// skipped.
inline QStringList unnamedControls(const QWidget &window)
{
    const auto hasBuddy = [&window](const QWidget *widget) {
        for (const QLabel *label : window.findChildren<QLabel *>())
            if (label->buddy() == widget && !label->text().isEmpty())
                return true;
        return false;
    };
    QStringList unnamed;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        const bool operated =
            qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget) ||
            qobject_cast<QComboBox *>(widget) || qobject_cast<QPlainTextEdit *>(widget) ||
            qobject_cast<QAbstractItemView *>(widget);
        if (!operated || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        bool inner = false;
        for (QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget())
            inner = inner || qobject_cast<QComboBox *>(outer) ||
                    qobject_cast<QAbstractItemView *>(outer);
        if (inner)
            continue;
        if (widget->objectName().isEmpty() ||
            (widget->accessibleName().isEmpty() && !hasBuddy(widget)))
            unnamed << QStringLiteral("%1 '%2'").arg(
                QLatin1String(widget->metaObject()->className()), widget->objectName());
    }
    return unnamed;
}

} // namespace lend::test
