// The repayment dialog ("贷款归还确认") of the loan editor's confirmation: the figures of the
// line to confirm and the due total, the amount actually received, and the mode the amount
// decides — "归还本笔" for the due total, "部分归还" for less.
#pragma once

#include "core/services/editorsession.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QRadioButton;

namespace lend {

class Prompts;

class RepaymentDialog : public QDialog
{
    Q_OBJECT
public:
    RepaymentDialog(const AgreementLine &line, double dueTotal, Prompts &prompts,
                    QWidget *parent = nullptr);

    RepaymentAnswer answer() const;

    void accept() override;

private:
    void amountChanged();

    double m_dueTotal;
    Prompts &m_prompts;
    QLineEdit *m_amount;
    QRadioButton *m_inFull;
    QRadioButton *m_part;
    bool m_resetting = false;
};

// AskRepayment of the loan editor: the dialog, modal over `parent`; nothing on cancel.
std::optional<RepaymentAnswer> askRepayment(const AgreementLine &line, double dueTotal,
                                            Prompts &prompts, QWidget *parent);

} // namespace lend
