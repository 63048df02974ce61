/*
 * Tests DataClearingDialog, which clears the business tables, and optionally the basic-information
 * tables, after a yes/no question and a zipped safety copy written to the program folder's Bak
 * folder. Each test builds a CollectFixture and puts one row in every checked table. It then
 * drives the two check boxes and the rebuild button with mouse clicks and reads answers and
 * messages through a ScriptedPrompter. Row counts in the live book and in the unpacked safety copy
 * show what was cleared. A fixed clock makes the backup's file name known in advance.
 */
#include "core/services/automaticbackup.h"
#include "core/services/ziparchive.h"
#include "gui/services/scriptedprompter.h"
#include "gui/settings/dataclearingdialog.h"
#include "gui/support/namedcontrols.h"
#include "support/collectfixture.h"
#include "support/dates.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;
using lend::test::CollectFixture;
using lend::test::d;

namespace {

template <typename T> T *control(QWidget &window, const char *name)
{
    // Stops the whole run with qFatal when a name is missing, so callers never get a null control.
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// One customer with a contact, one provider, one loan with a line and an attachment row, one
// financing record with a line.
void fill(CollectFixture &f)
{
    const qint64 client = f.addCustomer(QStringLiteral("张三"), QStringLiteral("13800000001"));
    f.db().execScript(QStringLiteral("INSERT INTO TBuyLinker (MainID, Name) VALUES (1, '联系人');"
                                     "INSERT INTO TProvider (ClientName) VALUES ('投资人');"
                                     "INSERT INTO TDKFJ (BillID, FJName) VALUES ('D1', 'a.jpg');"));
    const qint64 loan = f.addLoan(QStringLiteral("D1"), client, 1, 2.0, 1000.0);
    f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 100.0);
    const qint64 record = f.addFinancing(QStringLiteral("R1"));
    f.addFinancingLine(record, QStringLiteral("R1"), 0);
}

// A click on the box's indicator, where a person clicks to tick it.
void clickBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Reads the single count row. The table names passed in are fixed constants from this file.
qint64 count(Database &db, const char *table)
{
    Statement st = db.prepare(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table));
    st.step();
    return st.integer(0);
}

// After fill, each of these five tables and the three below holds exactly one row. The tests check
// for 1 or 0 against that.
const char *const kBusinessTables[] = {"TDKFJ", "TDKYDDetail", "TDKMain", "TRZDetail", "TRZMain"};
const char *const kBasicTables[] = {"TBuyLinker", "TBuy", "TProvider"};

} // namespace

class TestDataClearingDialog : public QObject
{
    Q_OBJECT

    const FixedClock m_clock{DateTime(d("2024-05-11"), 9 * 3600 + 30 * 60)};

private slots:
    void showsTheWarningAndTwoClearBoxes()
    {
        CollectFixture f;
        ScriptedPrompter prompter;
        DataClearingDialog window(f.db(), f.folder(), CollectFixture::key(), prompter, m_clock);
        QCOMPARE(window.windowTitle(), QStringLiteral("系统重建"));
        auto *business = control<QCheckBox>(window, "clearBusinessCheck");
        auto *basic = control<QCheckBox>(window, "clearBasicCheck");
        QCOMPARE(business->text(), QStringLiteral("清除业务数据"));
        QCOMPARE(basic->text(), QStringLiteral("清除基本信息(顾客/拆借热)"));
        QVERIFY(!business->isChecked());
        QVERIFY(!basic->isChecked());
        // Every control in the dialog has an object name.
        QCOMPARE(lend::test::unnamedControls(window), QStringList());
        // Ticking the basic information ticks the business data; clearing that clears both.
        window.show();
        // Basic information implies business data. Ticking basic also ticks business, and
        // unticking business unticks both.
        clickBox(basic);
        QVERIFY(business->isChecked());
        QVERIFY(basic->isChecked());
        clickBox(business);
        QVERIFY(!business->isChecked());
        QVERIFY(!basic->isChecked());
    }

    void nothingChosenIsRefused()
    {
        CollectFixture f;
        fill(f);
        ScriptedPrompter prompter;
        DataClearingDialog window(f.db(), f.folder(), CollectFixture::key(), prompter, m_clock);
        window.show();
        // With nothing ticked, the refusal comes before any question or backup. There is one
        // message, no rows removed and no Bak folder.
        QTest::mouseClick(control<QPushButton>(window, "rebuildButton"), Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("至少需要选择一项清除项目！")});
        QVERIFY(window.isVisible());
        QCOMPARE(count(f.db(), "TDKMain"), 1);
        QVERIFY(!QDir(f.folder().programPath() + QStringLiteral("Bak")).exists());
    }

    void clears_data()
    {
        QTest::addColumn<QString>("tick"); // the box the user ticks
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("businessCleared");
        QTest::addColumn<bool>("basicCleared");
        // Ticking basic clears both groups because it also ticks business. Answering No clears
        // nothing, whichever box is ticked.
        QTest::newRow("business data") << "clearBusinessCheck" << true << true << false;
        QTest::newRow("basic information too") << "clearBasicCheck" << true << true << true;
        QTest::newRow("answered No") << "clearBasicCheck" << false << false << false;
    }
    void clears()
    {
        QFETCH(QString, tick);
        QFETCH(bool, answer);
        QFETCH(bool, businessCleared);
        QFETCH(bool, basicCleared);
        CollectFixture f;
        fill(f);
        ScriptedPrompter prompter;
        // Any box raised while a transaction is open on the book throws, which would fail the
        // test. So every message must come outside a transaction.
        prompter.watchTransactions(&f.db());
        prompter.answerQuestion(answer);
        DataClearingDialog window(f.db(), f.folder(), CollectFixture::key(), prompter, m_clock);
        window.show();
        clickBox(control<QCheckBox>(window, qPrintable(tick)));
        QTest::mouseClick(control<QPushButton>(window, "rebuildButton"), Qt::LeftButton);

        const QString question =
            QStringLiteral("系统重建将清除所有数据，请确认您已经备份了数据库，是否继续？");
        // The safety copy goes in Bak with a fixed prefix plus the fixed clock's date and time
        // formatted as date, hyphen, then hours, minutes and seconds.
        const QString backup =
            f.folder().programPath() + QStringLiteral("Bak/清除前自动备份20240511-093000.JDBK");
        for (const char *table : kBusinessTables)
            QCOMPARE(count(f.db(), table), businessCleared ? 0 : 1);
        for (const char *table : kBasicTables)
            QCOMPARE(count(f.db(), table), basicCleared ? 0 : 1);
        // The dialog closes only after a successful clearing, and cleared() reports the same
        // outcome.
        QCOMPARE(window.isVisible(), !answer);
        QCOMPARE(window.cleared(), answer);
        if (!answer) {
            QCOMPARE(prompter.texts(), QStringList{question});
            QVERIFY(!QFile::exists(backup));
            return;
        }
        // The success message gives the backup path with native separators.
        QCOMPARE(prompter.texts(),
                 (QStringList{question, QStringLiteral("系统重建完成！\n清除前的数据已备份到：") +
                                            QDir::toNativeSeparators(backup)}));
        // The safety copy holds the book as it was before the clearing.
        QTemporaryDir unpacked;
        // The archive holds the single book file. Opened with the same key, it still has every
        // row, so the copy was taken before clearing.
        QCOMPARE(ZipArchive::extractAll(backup, unpacked.path()),
                 QStringList{QStringLiteral("ZYDB.dat")});
        Database copy = Database::open(unpacked.filePath(QStringLiteral("ZYDB.dat")),
                                       CollectFixture::key(), Database::OpenMode::ExistingOnly);
        for (const char *table : kBusinessTables)
            QCOMPARE(count(copy, table), 1);
        for (const char *table : kBasicTables)
            QCOMPARE(count(copy, table), 1);
    }

    void failedSafetyCopyClearsNothing()
    {
        CollectFixture f;
        fill(f);
        // A file where Bak/ should be: the safety copy cannot be written.
        QFile blocker(f.folder().programPath() + QStringLiteral("Bak"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ScriptedPrompter prompter;
        prompter.answerQuestion(true);
        DataClearingDialog window(f.db(), f.folder(), CollectFixture::key(), prompter, m_clock);
        window.show();
        clickBox(control<QCheckBox>(window, "clearBasicCheck"));
        QTest::mouseClick(control<QPushButton>(window, "rebuildButton"), Qt::LeftButton);
        // The question and then the failure message, with the reason after the fixed text.
        QCOMPARE(prompter.texts().size(), 2);
        QVERIFY2(prompter.texts().last().startsWith(
                     QStringLiteral("清除前的自动备份失败，没有清除任何数据！\n原因：")),
                 qPrintable(prompter.texts().last()));
        QVERIFY(window.isVisible());
        QVERIFY(!window.cleared());
        // The failed backup left every row in place, in both groups.
        for (const char *table : kBusinessTables)
            QCOMPARE(count(f.db(), table), 1);
        for (const char *table : kBasicTables)
            QCOMPARE(count(f.db(), table), 1);
    }
};

QTEST_MAIN(TestDataClearingDialog)
#include "tst_dataclearingdialog.moc"
