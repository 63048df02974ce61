// The rebuild window "系统重建": the warning, the two choices (business data; basic information,
// which brings the business data with it), the question, then the safety copy into Bak/ with its
// progress and the clearing in one transaction (ClearingService).
#pragma once

#include "core/common/clock.h"
#include "core/store/dataclearing.h"
#include "core/store/datafolder.h"

#include <QDialog>

class QCheckBox;

namespace lend {

class Database;
class Prompter;

class DataClearingDialog : public QDialog
{
    Q_OBJECT
public:
    // `key` is the key the database was opened with; the safety copy is written with it.
    DataClearingDialog(Database &db, const DataFolder &folder, QString key, Prompter &prompter,
                       const Clock &clock, QWidget *parent = nullptr);

    // "系统重建".
    void rebuild();
    // Whether the tables were emptied.
    bool cleared() const { return m_cleared; }

private:
    void showChoice();

    Database &m_db;
    DataFolder m_folder;
    QString m_key;
    Prompter &m_prompter;
    const Clock &m_clock;
    ClearingChoice m_choice;
    QCheckBox *m_business;
    QCheckBox *m_basic;
    bool m_cleared = false;
};

} // namespace lend
