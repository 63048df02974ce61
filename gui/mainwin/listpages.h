// The loan list page ("借贷登记") and the financing list page ("融资登记") of the main window:
// the filter boxes above a list grid, the buttons beside it, and the row commands. The
// queries, deletes and give-up rule are the engine's; the pages only bind them. Editors,
// confirmations and pickers open through the window opener; a button whose window the opener
// cannot open stays disabled.
#pragma once

#include "core/store/financinglistquery.h"
#include "core/store/loanlistquery.h"
#include "core/store/recorddeletion.h"
#include "gui/services/windowopener.h"
#include "gui/services/windowservices.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

namespace lend {

class DataGrid;

class ListPage : public QWidget
{
    Q_OBJECT
public:
    DataGrid *grid() const { return m_grid; }
    // The default filter settings: entry dates from 30 days ago to today, boxes unticked.
    void setDefaultFilters();
    virtual void runQuery() = 0;
    // Runs the list again after a window opened from it saved, keeping the current record.
    void rerunAfterSave(bool saved);
    void exportToExcel();
    void previewGrid();
    // The grid's right-click menu: "发送Excel" and "打印".
    void setGridMenu(const std::function<void()> &exportList,
                     const std::function<void()> &printList);

protected:
    // `prefix` begins the object name of each control ("loan" → "loanBillEdit").
    ListPage(const WindowServices &services, WindowOpener &windows, const QString &prefix,
             const QString &billLabel, const QString &partyLabel, const QStringList &statusItems,
             QWidget *parent);
    // The window caption, the title of exports and prints.
    const QString &caption() const;
    std::optional<DateRange> entryDates() const;
    // Shows the filter "需立即处理" leaves: date box unticked, status on its first entry.
    void showNeedsAttentionTakeover();
    void queryFailed();
    // A button beside the grid, named prefix + `name` + "Button".
    QPushButton *addButton(const QString &caption, const QString &name, bool enabled = true);
    // Opens a window on the current record, if there is one; its result as rerunAfterSave takes it.
    void openOnCurrent(const std::function<bool(qint64 id)> &open);
    // A double-click in the party box, or the button beside it, picks a name for it when the
    // picker can be opened.
    void pickPartyOnDoubleClick(WindowKind picker,
                                const std::function<std::optional<ChosenParty>()> &pick);
    // "发送Excel" and "打印列表" beside the grid.
    void addListOutputButtons();
    // "删除(&D)": refused while a line is settled, asked, then the record and its lines go.
    void deleteCurrentRecord(RecordDeletion::Kind kind);
    void addQueryTrigger(QCheckBox *box);
    bool eventFilter(QObject *watched, QEvent *event) override;

    const WindowServices &m_services;
    WindowOpener &m_windows;
    QString m_prefix;
    std::function<void()> m_pickParty;
    QLineEdit *m_bill;
    QLineEdit *m_party;
    QComboBox *m_clerk;
    QCheckBox *m_useDates;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QCheckBox *m_needsAttention;
    QComboBox *m_status;
    QHBoxLayout *m_filterRow;
    QVBoxLayout *m_buttons;
    DataGrid *m_grid;
};

class LoanListPage final : public ListPage
{
    Q_OBJECT
public:
    LoanListPage(const WindowServices &services, WindowOpener &windows, QWidget *parent = nullptr);
    LoanListFilter filter() const;
    void runQuery() override;
    void addRecord();
    void editCurrent();
    void confirmRepayment();
    // "打印": the current loan's bill in the print preview.
    void printBill();
    void deleteCurrent();
    void toggleGiveUp();
    // "查看明细" of the loan report: every loan of the customer, given up or not, whenever
    // entered; the bill and clerk boxes cleared.
    void showLoansOf(const QString &customer);

private:
    QCheckBox *m_includeGivenUp;
};

class FinancingListPage final : public ListPage
{
    Q_OBJECT
public:
    FinancingListPage(const WindowServices &services, WindowOpener &windows,
                      QWidget *parent = nullptr);
    // The toolbar's "拆借登记" runs the list without the three text boxes.
    FinancingListFilter filter(bool withTexts = true) const;
    void runQuery() override;
    void runQueryWithoutTexts();
    void addRecord();
    void editCurrent();
    void confirmPayment();
    void deleteCurrent();
    // "查看明细" of the financing report: every record of the provider, of either class,
    // whenever entered; the bill box cleared, the clerk box kept.
    void showRecordsOf(const QString &provider);

private:
    void run(const FinancingListFilter &filter);
    QComboBox *m_class;
};

} // namespace lend
