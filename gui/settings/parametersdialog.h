// The parameters window "系统参数设置": company name, the name shown in the title bar, the
// reminder lead time, the overdue-interest switch and the text-message template with its three
// placeholder buttons. Saving stores them through SystemParameters; the caller reloads the
// program's parameters afterwards, saved or not. A second page lists the one-year LPR history of
// the legal rate check, where a newly published rate is added at once (LprStore).
#pragma once

#include "core/common/clock.h"
#include "core/services/systemparameters.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QTableWidget;
class QLineEdit;
class QPlainTextEdit;

namespace lend {

class Prompter;

class ParametersDialog : public QDialog
{
    Q_OBJECT
public:
    ParametersDialog(Database &db, const DataFolder &folder, Prompter &prompter, const Clock &clock,
                     QWidget *parent = nullptr);

    // What the boxes hold now.
    ParameterEntries entries() const;
    // "保存(&S)": stores the entries and closes; a failure is shown and the window stays.
    void save();
    // A placeholder button: the placeholder goes to the clipboard and is pasted at the caret,
    // replacing any selection.
    void insertPlaceholder(const QString &placeholder);

    // "添加利率": records the rate typed on the LPR page from its date, or shows why not.
    void addLpr();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepTemplateWithinLimit();
    QWidget *buildLprPage();
    void showLprHistory();

    SystemParameters m_parameters;
    Prompter &m_prompter;
    QLineEdit *m_business;
    QLineEdit *m_displayName;
    QLineEdit *m_hintDays;
    QComboBox *m_overdue;
    QPlainTextEdit *m_template;
    Database &m_db;
    const Clock &m_clock;
    QTableWidget *m_lprTable = nullptr;
    QDateEdit *m_lprDate = nullptr;
    QLineEdit *m_lprRate = nullptr;
};

} // namespace lend
