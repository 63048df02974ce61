// The parameters window "系统参数设置": company name, the name shown in the title bar, the
// reminder lead time, the overdue-interest switch and the text-message template with its three
// placeholder buttons. Saving stores them through SystemParameters; the caller reloads the
// program's parameters afterwards, saved or not.
#pragma once

#include "core/services/systemparameters.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace lend {

class Prompter;

class ParametersDialog : public QDialog
{
    Q_OBJECT
public:
    ParametersDialog(Database &db, const DataFolder &folder, Prompter &prompter,
                     QWidget *parent = nullptr);

    // What the boxes hold now.
    ParameterEntries entries() const;
    // "保存(&S)": stores the entries and closes; a failure is shown and the window stays.
    void save();
    // A placeholder button: the placeholder goes to the clipboard and is pasted at the caret,
    // replacing any selection.
    void insertPlaceholder(const QString &placeholder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepTemplateWithinLimit();

    SystemParameters m_parameters;
    Prompter &m_prompter;
    QLineEdit *m_business;
    QLineEdit *m_displayName;
    QLineEdit *m_hintDays;
    QComboBox *m_overdue;
    QPlainTextEdit *m_template;
};

} // namespace lend
