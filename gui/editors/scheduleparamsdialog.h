// The plan dialog ("贷款约定生成参数设置", or "融资约定生成参数设置" in the financing wording):
// shows the plan style, lets the user choose the period and the number of instalments, and
// shows the first date, always one proposal period after the base date. Its starting state
// and wording come from the caller's ScheduleParams, so both editors open it alike.
#pragma once

#include "core/ledger/scheduleparams.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace lend {

class Prompts;

class ScheduleParamsDialog : public QDialog
{
    Q_OBJECT
public:
    ScheduleParamsDialog(const ScheduleParams &start, Prompts &prompts, QWidget *parent = nullptr);

    // The parameters as chosen: the period, and the count of the selected item (0 when none).
    ScheduleParams chosen() const;

    void accept() override;

private:
    void showFirstDate();
    void countTyped(const QString &text);

    ScheduleParams m_params;
    Prompts &m_prompts;
    QComboBox *m_style;
    QDateEdit *m_firstDate;
    QComboBox *m_period;
    QComboBox *m_countList;
    QLineEdit *m_count;
};

// AskScheduleParams of the windows: the dialog, modal over `parent`; nothing on cancel.
std::optional<ScheduleParams> askScheduleParams(const ScheduleParams &start, Prompts &prompts,
                                                QWidget *parent);

} // namespace lend
