// The controls of the financing editor window and their layout: the header with the provider
// and its contact data, the group "付息及归还约定" with its grid and the plan and line buttons
// beside it, the totals, the remark, the attachment group and the bottom bar. Built once; the
// window binds them to its FinancingEditor.
#pragma once

#include "core/ledger/financingplans.h"

#include <QList>

#include <utility>

class QAction;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace lend {

class DataGrid;

struct FinancingEditorForm
{
    QLineEdit *billId;
    QDateTimeEdit *enteredAt;
    QLineEdit *provider;
    QToolButton *pickProvider;
    QLineEdit *tel;
    QLineEdit *mobile;
    QLineEdit *address;
    QLineEdit *bankNo;
    QDateEdit *startDate;
    QDateEdit *endDate;
    QLineEdit *amount;
    QComboBox *rateType;
    QLineEdit *rate;
    QComboBox *clerk;
    QLabel *rates; // nominal annual rate and effective annual cost

    DataGrid *schedule;
    QWidget *planPanel;
    QList<std::pair<FinancingPlan, QPushButton *>> plans;
    QPushButton *more;
    QAction *exportSchedule;
    QAction *clearOpenLines;
    QPushButton *addLine;
    QPushButton *editLine;
    QPushButton *deleteLine;

    QLineEdit *principal;
    QLineEdit *repaid;
    QLineEdit *waiting;
    QComboBox *finishState;
    QPlainTextEdit *remark;
    QTableWidget *attachments;
    QPushButton *addFile;
    QPushButton *importFolder;
    QPushButton *openFile;
    QPushButton *removeFile;

    QPushButton *print;
    QPushButton *earlyPayment;
    QPushButton *save;
    QPushButton *cancel;
};

// Builds the controls into `window` in their tab order.
FinancingEditorForm buildFinancingEditorForm(QDialog *window);

} // namespace lend
