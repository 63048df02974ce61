// Names of the controls a person operates. Every such control carries an object name, by
// which window tests find it (findChild<QPushButton *>("loanAddButton")), and an accessible
// name, which a screen reader reads; an input beside a label is instead that label's buddy,
// so the label's text is read for it.
#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

namespace lend {

// A caption as it is read aloud: without its keyboard mark, "增加(&A)" → "增加", "&Save" → "Save".
QString spokenCaption(const QString &caption);

void nameControl(QWidget *control, const QString &objectName, const QString &accessibleName);
// A button (or check box) is read by its caption.
void nameButton(QAbstractButton *button, const QString &objectName);

} // namespace lend
