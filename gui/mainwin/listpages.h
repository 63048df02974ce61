// The loan list page ("借贷登记") and the financing list page ("融资登记") of the main window:
// the filter boxes above a list grid, the buttons beside it, and the row commands. The
// queries, deletes and give-up rule are the engine's; the pages only bind them.
#pragma once

#include "core/common/clock.h"
#include "core/store/database.h"
#include "core/store/financinglistquery.h"
#include "core/store/loanlistquery.h"
#include "core/store/recorddeletion.h"
#include "core/store/runtimevalues.h"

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
class DesktopOpener;
class Prompter;

// What both pages share: the services they use and the filter boxes they both have.
struct ListPageContext
{
    Database *db = nullptr; // null when the data folder did not open: the lists stay closed
    const Clock *clock = nullptr;
    Prompter *prompter = nullptr;
    DesktopOpener *opener = nullptr;
    const RunTimeValues *values = nullptr;
    QString caption; // the window caption, the title of exports and prints
};

class ListPage : public QWidget
{
    Q_OBJECT
public:
    DataGrid *grid() const { return m_grid; }
    // The default filter settings: entry dates from 30 days ago to today, boxes unticked.
    void setDefaultFilters();
    virtual void runQuery() = 0;
    void setCaption(const QString &caption) { m_context.caption = caption; }
    void exportToExcel();
    void previewGrid();
    // The grid's right-click menu: "发送Excel" and "打印".
    void setGridMenu(const std::function<void()> &exportList, const std::function<void()> &printList);

protected:
    ListPage(const ListPageContext &context, const QString &billLabel, const QString &partyLabel,
             const QStringList &statusItems, QWidget *parent);
    std::optional<DateRange> entryDates() const;
    // Shows the filter "需立即处理" leaves: date box unticked, status on its first entry.
    void showNeedsAttentionTakeover();
    void queryFailed();
    QPushButton *addButton(const QString &caption, bool enabled = true);
    // "发送Excel" and "打印列表" beside the grid.
    void addListOutputButtons();
    // "删除(&D)": refused while a line is settled, asked, then the record and its lines go.
    void deleteCurrentRecord(RecordDeletion::Kind kind);
    void addQueryTrigger(QCheckBox *box);

    ListPageContext m_context;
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
    LoanListPage(const ListPageContext &context, QWidget *parent = nullptr);
    LoanListFilter filter() const;
    void runQuery() override;
    void deleteCurrent();
    void toggleGiveUp();

private:
    QCheckBox *m_includeGivenUp;
};

class FinancingListPage final : public ListPage
{
    Q_OBJECT
public:
    FinancingListPage(const ListPageContext &context, QWidget *parent = nullptr);
    // The toolbar's "拆借登记" runs the list without the three text boxes.
    FinancingListFilter filter(bool withTexts = true) const;
    void runQuery() override;
    void runQueryWithoutTexts();
    void deleteCurrent();

private:
    void run(const FinancingListFilter &filter);
    QComboBox *m_class;
};

} // namespace lend
