/*
 * Tests SystemParameters, which loads and saves the entries of the system-parameter window. The
 * name, display, lead-time and overdue fields go to the parameter row, read back here through
 * ParameterStore. The message template goes to a text file in the database folder. Each test gets
 * a fresh CollectFixture whose database already holds a default parameter row. Save normalises the
 * typed entries and writes the template as GB18030 with CRLF line ends. A refused lead time or an
 * unwritable template file leaves the stored row unchanged and no transaction open.
 */
#include "core/common/gbk.h"
#include "core/services/systemparameters.h"
#include "core/store/parameterstore.h"
#include "tests/support/collectfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace lend;
using lend::test::CollectFixture;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gathers the five fields the tests vary into one ParameterEntries for save.
ParameterEntries entries(const QString &business, const QString &display, const QString &days,
                         int overdue, const QString &messageTemplate)
{
    ParameterEntries e;
    e.businessName = business;
    e.displayName = display;
    e.hintDaysText = days;
    e.overdueChoice = overdue;
    e.messageTemplate = messageTemplate;
    return e;
}

} // namespace

class TestSystemParameters : public QObject
{
    Q_OBJECT

private slots:
    void freshFolderShowsTheStoredRowAndTheDefaultTemplate()
    {
        CollectFixture f;
        const QString path = SystemParameters::templatePath(f.folder());
        QCOMPARE(path, f.folder().dbFolder() + QStringLiteral("CKSMS.TXT"));
        // There is no template file in a fresh folder, yet load still returns the default template
        // checked below.
        QVERIFY(!QFileInfo::exists(path));
        const ParameterEntries shown = SystemParameters(f.db(), f.folder()).load();
        QCOMPARE(shown.displayName, QStringLiteral("禾川民间借贷管理软件"));
        QCOMPARE(shown.hintDaysText, QStringLiteral("10"));
        QCOMPARE(shown.overdueChoice, 0);
        QCOMPARE(shown.messageTemplate,
                 QStringLiteral("尊敬的[顾客名称]顾客，您在[约定日期]有一笔贷款需\n"
                                "要归还，归还金额为[还贷金额]，请及时归还以免影响\n"
                                "您的信用等级。"));
        // Index 0 is the disabled choice, which matches the overdueChoice of 0 shown for the
        // default row.
        QCOMPARE(SystemParameters::overdueChoices(),
                 (QStringList{QStringLiteral("不启用（超过约定未归还的利息额不重新计算利息）"),
                              QStringLiteral("启用")}));
    }

    void entriesAreStoredAsTheRulesSay_data()
    {
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("days");
        QTest::addColumn<int>("overdue");
        QTest::addColumn<QString>("storedBusiness");
        QTest::addColumn<QString>("storedDisplay");
        QTest::addColumn<int>("storedDays");
        QTest::newRow("plain") << "城东小贷"
                               << "城东借贷台账"
                               << "7" << 1 << "城东小贷"
                               << "城东借贷台账" << 7;
        // The company name is trimmed, while the display name is stored exactly as typed.
        QTest::newRow("company trimmed, display kept as typed") << "  城东小贷 "
                                                                << " 台账 "
                                                                << "15" << 0 << "城东小贷"
                                                                << " 台账 " << 15;
        // An empty lead time stores 0, and an empty display name is stored as a single blank.
        QTest::newRow("empty lead time is 0, empty display one blank") << "甲"
                                                                       << ""
                                                                       << "" << 0 << "甲"
                                                                       << " " << 0;
        // Inner blanks are dropped too, so " 1 2 " stores 12.
        QTest::newRow("blanks in the lead time") << "甲"
                                                 << "乙"
                                                 << " 1 2 " << 1 << "甲"
                                                 << "乙" << 12;
        QTest::newRow("quotes are characters like any other") << "O'Brien \"借贷\""
                                                              << "王'台账"
                                                              << "999" << 1 << "O'Brien \"借贷\""
                                                              << "王'台账" << 999;
    }
    void entriesAreStoredAsTheRulesSay()
    {
        QFETCH(QString, business);
        QFETCH(QString, display);
        QFETCH(QString, days);
        QFETCH(int, overdue);
        QFETCH(QString, storedBusiness);
        QFETCH(QString, storedDisplay);
        QFETCH(int, storedDays);
        CollectFixture f;
        SystemParameters parameters(f.db(), f.folder());
        const ServiceOutcome outcome =
            parameters.save(entries(business, display, days, overdue, QStringLiteral("短信")));
        QVERIFY2(outcome.ok, qPrintable(outcome.reason));

        const std::optional<Parameters> stored = ParameterStore(f.db()).load();
        QVERIFY(stored);
        QCOMPARE(stored->businessName, storedBusiness);
        QCOMPARE(stored->displayName, storedDisplay);
        QCOMPARE(stored->hintDays, storedDays);
        // The overdue choice index is stored unchanged, 0 for off and 1 for on.
        QCOMPARE(stored->overdueCalcOn, overdue);
        // The window opened again shows what was stored.
        const ParameterEntries shown = parameters.load();
        QCOMPARE(shown.businessName, storedBusiness);
        QCOMPARE(shown.displayName, storedDisplay);
        // The lead time reopens as the stored number's text, so a row typed as " 1 2 " shows "12".
        QCOMPARE(shown.hintDaysText, QString::number(storedDays));
        QCOMPARE(shown.overdueChoice, overdue);
    }

    void templateFileIsGbkWithCrLfAndReadsBack()
    {
        CollectFixture f;
        SystemParameters parameters(f.db(), f.folder());
        const QString text = QStringLiteral("尊敬的[顾客名称]，\n请于[约定日期]还款[还贷金额]元。");
        QVERIFY(parameters.save(entries(QString(), QString(), QString(), 0, text)).ok);
        const QString path = SystemParameters::templatePath(f.folder());
        // Each \n becomes CRLF and a CRLF is added after the last line, yet load gives back the
        // original text without that trailing line end.
        QCOMPARE(readFile(path), toGb18030(QStringLiteral("尊敬的[顾客名称]，\r\n"
                                                          "请于[约定日期]还款[还贷金额]元。\r\n")));
        QCOMPARE(parameters.load().messageTemplate, text);

        // An emptied box leaves an empty file, which reads back as an empty template.
        QVERIFY(parameters.save(entries(QString(), QString(), QString(), 0, QString())).ok);
        // No CRLF is added to an empty template, so the file is zero bytes.
        QCOMPARE(readFile(path), QByteArray());
        QCOMPARE(parameters.load().messageTemplate, QString());
    }

    void refusedSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("days");
        QTest::addColumn<bool>("templateBlocked");
        // Lead times of four digits, with non-digits, or negative are refused.
        QTest::newRow("lead time of four digits") << "1000" << false;
        QTest::newRow("lead time not a number") << "1a" << false;
        QTest::newRow("negative lead time") << "-1" << false;
        QTest::newRow("template file cannot be written") << "5" << true;
    }
    void refusedSaveChangesNothing()
    {
        QFETCH(QString, days);
        QFETCH(bool, templateBlocked);
        CollectFixture f;
        const QString path = SystemParameters::templatePath(f.folder());
        if (templateBlocked)
            QVERIFY(QDir().mkpath(path)); // a folder where the file should be
        SystemParameters parameters(f.db(), f.folder());
        const ServiceOutcome outcome = parameters.save(entries(
            QStringLiteral("新公司"), QStringLiteral("新名称"), days, 1, QStringLiteral("模板")));
        QVERIFY(!outcome.ok);
        // message is the text shown to the user, while reason carries the failure detail and must
        // not be empty.
        QCOMPARE(outcome.message, QStringLiteral("存储数据发生错误！"));
        QVERIFY(!outcome.reason.isEmpty());
        const std::optional<Parameters> stored = ParameterStore(f.db()).load();
        // The default row survives even in the blocked case, so a failed template write does not
        // leave the new row saved.
        QCOMPARE(stored->displayName, QStringLiteral("禾川民间借贷管理软件"));
        QCOMPARE(stored->overdueCalcOn, 0);
        QCOMPARE(stored->hintDays, 10);
        QVERIFY(!f.db().inTransaction());
        // A refused lead time leaves no template file behind either.
        QVERIFY(templateBlocked || !QFileInfo::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestSystemParameters)
#include "tst_systemparameters.moc"
