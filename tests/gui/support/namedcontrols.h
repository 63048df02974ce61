// The check every window test makes: each control a person operates carries an object name and
// can be read aloud, by its accessible name or as the buddy of a label with text.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

namespace lend::test {

// Parts of Qt's composite controls (the text of a combo or date box, a table's corner) belong
// to the control around them.
inline bool isInnerPart(const QWidget *widget)
{
    if (widget->objectName().startsWith(QLatin1String("qt_")))
        return true;
    for (const QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        if (qobject_cast<const QComboBox *>(outer) ||
            qobject_cast<const QAbstractSpinBox *>(outer) ||
            qobject_cast<const QAbstractItemView *>(outer))
            return true;
    }
    return false;
}

// The operated controls of `window` that miss a name, as "class objectName" lines.
inline QStringList unnamedControls(const QWidget &window)
{
    const auto hasBuddyLabel = [&window](const QWidget *control) {
        for (const QLabel *label : window.findChildren<QLabel *>())
            if (label->buddy() == control && !label->text().isEmpty())
                return true;
        return false;
    };
    QStringList missing;
    for (QWidget *control : window.findChildren<QWidget *>()) {
        const bool operated =
            qobject_cast<QAbstractButton *>(control) || qobject_cast<QLineEdit *>(control) ||
            qobject_cast<QComboBox *>(control) || qobject_cast<QPlainTextEdit *>(control) ||
            qobject_cast<QAbstractSpinBox *>(control) || qobject_cast<QAbstractItemView *>(control);
        if (!operated || isInnerPart(control))
            continue;
        const bool spoken = !control->accessibleName().isEmpty() || hasBuddyLabel(control);
        if (control->objectName().isEmpty() || !spoken)
            missing << QStringLiteral("%1 %2").arg(
                QLatin1String(control->metaObject()->className()), control->objectName());
    }
    return missing;
}

} // namespace lend::test
