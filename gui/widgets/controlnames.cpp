/*
 * Sets object and accessible names on controls; a button's accessible name comes from its caption
 * with the keyboard mark removed.
 */
#include "gui/widgets/controlnames.h"

#include <QAbstractButton>
#include <QRegularExpression>

namespace lend {

QString spokenCaption(const QString &caption)
{
    // Removes a bracketed mark with its brackets first, then any remaining ampersand, so "Save
    // &As" becomes "Save As".
    static const QRegularExpression markInBrackets(QStringLiteral("\\(&.\\)"));
    QString spoken = caption;
    spoken.remove(markInBrackets);
    spoken.remove(u'&');
    return spoken.trimmed();
}

void nameControl(QWidget *control, const QString &objectName, const QString &accessibleName)
{
    control->setObjectName(objectName);
    control->setAccessibleName(accessibleName);
}

void nameButton(QAbstractButton *button, const QString &objectName)
{
    nameControl(button, objectName, spokenCaption(button->text()));
}

} // namespace lend
