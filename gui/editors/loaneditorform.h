// The controls of the loan editor window and their layout: the header fields, the agreement
// grid with the plan and line buttons beside it, the remark, the attachment group and the
// bottom bar. Built once; the window binds them to its LoanEditor.
#pragma once

#include "core/ledger/loanplans.h"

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

struct LoanEditorForm
{
    QLineEdit *billId;
    QDateTimeEdit *enteredAt;
    QLineEdit *customer;
    QToolButton *pickCustomer;
    QLineEdit *tel;
    QLineEdit *mobile;
    QLineEdit *address;
    QLineEdit *idNumber;
    QDateEdit *startDate;
    QDateEdit *endDate;
    QLineEdit *amount;
    QComboBox *rateType;
    QLineEdit *rate;
    QComboBox *purpose;
    QComboBox *industry;
    QComboBox *clientType;
    QComboBox *creditForm;
    QLineEdit *collateral;
    QComboBox *clerk;
    QComboBox *tiered;
    QLineEdit *totalDue;
    QLineEdit *totalRepaid;
    QLineEdit *waiting;
    QComboBox *finishState;
    QPlainTextEdit *remark;
    QLabel *rateCheck;   // nominal and effective annual rate, legal cap
    QLabel *rateWarning; // shown when the effective rate is above the cap

    DataGrid *schedule;
    QWidget *planPanel;
    QList<std::pair<LoanPlan, QPushButton *>> plans;
    QPushButton *more;
    QAction *adjustInterest;
    QAction *exportSchedule;
    QAction *clearOpenLines;
    QAction *clearKeepingLateInterest;
    QPushButton *addLine;
    QPushButton *editLine;
    QPushButton *deleteLine;

    QTableWidget *attachments;
    QPushButton *addFile;
    QPushButton *importFolder;
    QPushButton *openFile;
    QPushButton *removeFile;

    QPushButton *print;
    QPushButton *earlyRepayment;
    QPushButton *save;
    QPushButton *cancel;
};

// Builds the controls into `window` in their tab order.
LoanEditorForm buildLoanEditorForm(QDialog *window);

} // namespace lend
