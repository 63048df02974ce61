// The due-list pages of the main window: "催款日程表" (loan lines still open in a range, from
// which the user confirms repayments, records collection notices and sends collection text
// messages) and "利息支付日程表" (financing lines still to pay). Each has the range after
// "催款时间在", the buttons "本日", "本月", "近月" of which one stays pressed, the box that adds
// older open lines, the name box with its picker, and "查询(&Q)". The queries and ranges are
// the engine's; the pages bind them.
#pragma once

#include "core/store/duelistfilter.h"
#include "core/store/financingduelistquery.h"
#include "core/store/loanduelistquery.h"
#include "gui/services/windowopener.h"
#include "gui/services/windowservices.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace lend {

class DataGrid;

class DueListPage : public QWidget
{
    Q_OBJECT
public:
    enum class Range { Today, ThisMonth, NextThirtyDays };

    DataGrid *grid() const { return m_grid; }
    DueListFilter filter() const;
    // Sets the pickers to a range button's days, presses it and runs the list.
    void runRange(Range range);
    // The list as the page's controls say; a failed read leaves it empty and says nothing.
    virtual void runQuery() = 0;
    // The first showing of a page whose list never ran runs "本月".
    void ensureLoaded();
    bool isLoaded() const { return m_loaded; }
    void exportToExcel();
    void previewGrid();
    // The grid's right-click menu: "发送Excel" and "打印".
    void setGridMenu(const std::function<void()> &exportList,
                     const std::function<void()> &printList);

protected:
    // `prefix` begins each control's object name ("loanDue" → "loanDueQueryButton").
    DueListPage(const WindowServices &services, WindowOpener &windows, const QString &prefix,
                const QString &olderLabel, const QString &nameLabel, QWidget *parent);
    QPushButton *addButton(const QString &caption, const QString &name, bool enabled = true);
    void addListOutputButtons();
    // The picker beside the name box, and a double-click in the box, when it can be opened.
    void setPicker(WindowKind picker, const std::function<std::optional<ChosenParty>()> &pick);
    // A confirmation on the current line's record; a save runs the list again on that line.
    void confirmOnCurrent(const std::function<bool(qint64 recordId)> &confirm);
    void rerunKeepingCurrent();
    void markLoaded() { m_loaded = true; }
    bool eventFilter(QObject *watched, QEvent *event) override;

    const WindowServices &m_services;
    WindowOpener &m_windows;
    QString m_prefix;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QButtonGroup *m_ranges;
    QCheckBox *m_includeOlder;
    QLineEdit *m_name;
    QToolButton *m_pickButton;
    QVBoxLayout *m_buttons;
    DataGrid *m_grid;
    std::function<void()> m_pick;
    bool m_loaded = false;
};

class LoanDueListPage final : public DueListPage
{
    Q_OBJECT
public:
    LoanDueListPage(const WindowServices &services, WindowOpener &windows,
                    QWidget *parent = nullptr);
    void runQuery() override;
    const std::vector<LoanDueRow> &rows() const { return m_rows; }
    void confirmRepayment();
    // "催款通知" on the current line.
    void recordNotice();
    // "短信催款": the explanation, then the send window with one target per mobile number, in
    // the list's current order.
    void sendMessages();

private:
    std::vector<LoanDueRow> m_rows;
};

class FinancingDueListPage final : public DueListPage
{
    Q_OBJECT
public:
    FinancingDueListPage(const WindowServices &services, WindowOpener &windows,
                         QWidget *parent = nullptr);
    void runQuery() override;
    void confirmPayment();
};

} // namespace lend
