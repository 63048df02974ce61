// The agreement-line dialog ("新增/修改贷款/融资约定") of the line commands "增加" and "修改" of
// both editors: shows rate type, rate, previous date and principal, proposes the date, computes
// the interest for the chosen date (with the tier hint when tiers are on) and asks the amount.
// It does not know which editor opened it.
#pragma once

#include "core/ledger/linecommands.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace lend {

class Prompts;

class AgreementLineDialog : public QDialog
{
    Q_OBJECT
public:
    AgreementLineDialog(const LineDialogInput &input, Prompts &prompts, QWidget *parent = nullptr);

    // The date chosen and the interest and amount as their boxes give them back.
    LineDialogResult answer() const;

    void accept() override;

private:
    void computeInterest();
    void pasteInterest();

    LineDialogInput m_input;
    Prompts &m_prompts;
    QDateEdit *m_date;
    QLineEdit *m_interest;
    QLineEdit *m_amount;
    QLabel *m_tierHint;
};

QString pastedNotNumberMessage(); // "您粘贴的数据不是数值！"

// AskAgreementLine of the windows: the dialog, modal over `parent`; nothing on cancel.
std::optional<LineDialogResult> askAgreementLine(const LineDialogInput &input, Prompts &prompts,
                                                 QWidget *parent);

} // namespace lend
