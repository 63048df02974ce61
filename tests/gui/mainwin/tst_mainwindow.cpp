#include "core/common/appsettings.h"
#include "core/store/ledgerstore.h"
#include "gui/mainwin/listpages.h"
#include "gui/mainwin/mainwindow.h"
#include "gui/mainwin/startup.h"
#include "gui/services/recordingdesktopopener.h"
#include "gui/services/scriptedprompter.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridmodel.h"
#include "support/dates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lend;
using lend::test::d;

namespace {

QCheckBox *checkBox(QWidget *page, const QString &text)
{
    for (QCheckBox *box : page->findChildren<QCheckBox *>())
        if (box->text() == text)
            return box;
    return nullptr;
}

// The program started on a folder: its start sequence and main window.
struct Running
{
    Running(const QString &folder, const Clock &clock) : startup(folder, prompter), window(started(), prompter, opener, clock) {}
    Startup &started()
    {
        if (startup.run() != Startup::Outcome::Run)
            qFatal("start refused");
        return startup;
    }
    ScriptedPrompter prompter;
    Startup startup;
    RecordingDesktopOpener opener;
    TfrmJDMain window;
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    FixedClock m_clock{DateTime(d("2011-03-20"), 10 * 3600)};

    QString programPath() const { return m_dir->path() + QLatin1Char('/'); }

    // A customer with two loans: one with a repaid first line, one untouched and overdue.
    void makeBook(bool overdueSwitch)
    {
        Database db = DataFolder(m_dir->path()).openOrCreate(AppSettings::databaseKey());
        db.execScript(QStringLiteral("INSERT INTO TBuy (Name, Code) VALUES ('张三', 'ZS')"));
        if (overdueSwitch)
            db.execScript(QStringLiteral("UPDATE TPara SET YQLXCalc = 1"));
        LoanStore store(db, m_clock);
        for (int i = 0; i < 2; ++i) {
            LoanRecord record = store.newRecord();
            record.header.billId = store.GetBillID();
            record.header.clientId = 1;
            record.header.jdStart = DateTime(d("2011-01-15"));
            record.header.jdEnd = DateTime(d("2011-04-15"));
            record.header.total = 12000;
            record.header.llType = 1;
            record.header.llRate = 1;
            applyLoanPlan(LoanPlan::Button1, record.header.terms(), record.schedule);
            if (i == 0) {
                record.schedule.at(0).ghStu = Repaid;
                record.schedule.at(0).ghTotal = record.schedule.at(0).payTotal;
            }
            store.save(record);
        }
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void firstStartShowsNoticeAndWritesMarker()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        ScriptedPrompter &prompter = run.prompter;
        TfrmJDMain &window = run.window;
        int guides = 0;
        window.setGuideShower([&] { ++guides; });
        window.firstActivation();
        QCOMPARE(guides, 1);
        QCOMPARE(window.currentPage(), 0);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("您是首次运行本软件，点击确认按钮然后查看软件使用动画说明！")});
        QVERIFY(QFile::exists(programPath() + QStringLiteral("NotFirst.txt")));
        QVERIFY(!window.isOverdueTimerActive());
        QCOMPARE(window.loanPage()->grid()->model().rowCount(), 2);
    }

    void normalStartRunsOverdueInterestOnce()
    {
        makeBook(true);
        QFile marker(programPath() + QStringLiteral("NotFirst.txt"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        Running run(m_dir->path(), m_clock);
        ScriptedPrompter &prompter = run.prompter;
        TfrmJDMain &window = run.window;
        window.firstActivation();
        QVERIFY(window.isOverdueTimerActive());
        window.overdueTimerTick();
        QVERIFY(!window.isOverdueTimerActive());
        // Lines due 2011-02-14 (untouched loan) and 2011-03-14 (both loans) are overdue.
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("有3条贷款记录已经逾期未归还，请点确认软件自动按日利息生成逾期利息！")});
        QCOMPARE(window.windowTitle(), QStringLiteral("禾川贷款管理"));
    }

    void needsAttentionTakesOverTheFilters()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        ScriptedPrompter &prompter = run.prompter;
        TfrmJDMain &window = run.window;
        LoanListPage *page = window.loanPage();
        QCheckBox *dates = checkBox(page, QStringLiteral("登记时间"));
        QCheckBox *attention = checkBox(page, QStringLiteral("需立即处理"));
        dates->setChecked(true);
        attention->click();
        QVERIFY(!dates->isChecked());
        QCOMPARE(page->findChildren<QComboBox *>().last()->currentText(), QStringLiteral("待归还"));
        QCOMPARE(page->grid()->model().rowCount(), 2);
        // a name with an apostrophe is matched literally and finds nothing
        page->findChildren<QLineEdit *>().at(1)->setText(QStringLiteral("张'"));
        page->runQuery();
        QVERIFY(page->grid()->isQueried());
        QCOMPARE(page->grid()->model().rowCount(), 0);
        QCOMPARE(prompter.texts(), QStringList()); // and without an error message
        page->findChildren<QLineEdit *>().at(1)->setText(QStringLiteral("zs"));
        page->runQuery();
        QCOMPARE(page->grid()->model().rowCount(), 2); // the pinyin code, either case
    }

    void deleteRefusedWithRepaidLineAllowedOtherwise()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        ScriptedPrompter &prompter = run.prompter;
        TfrmJDMain &window = run.window;
        LoanListPage *page = window.loanPage();
        page->runQuery();
        DataGrid *grid = page->grid();
        // newest bill first: row 0 is the untouched loan, row 1 has a repaid line
        grid->setCurrentRow(1);
        page->deleteCurrent();
        QCOMPARE(prompter.texts().last(), QStringLiteral("选定贷款单存在已归还记录，不能删除！"));
        grid->setCurrentRow(0);
        prompter.answerQuestion(true);
        page->deleteCurrent();
        QCOMPARE(prompter.texts().last(), QStringLiteral("您确认删除选定的贷款记录吗？"));
        QCOMPARE(grid->model().rowCount(), 1);
    }

    void giveUpToggles()
    {
        makeBook(false);
        Running run(m_dir->path(), m_clock);
        ScriptedPrompter &prompter = run.prompter;
        TfrmJDMain &window = run.window;
        LoanListPage *page = window.loanPage();
        page->runQuery();
        page->grid()->setCurrentRow(0);
        prompter.answerQuestion(true);
        page->toggleGiveUp();
        QVERIFY(prompter.texts().last().startsWith(QStringLiteral("你确认将顾客[张三]的贷款记录标记为已放弃吗？")));
        QCOMPARE(page->grid()->model().rowCount(), 1); // given-up loans are left out by default
        checkBox(page, QStringLiteral("含已放弃"))->click();
        QCOMPARE(page->grid()->model().rowCount(), 2);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
