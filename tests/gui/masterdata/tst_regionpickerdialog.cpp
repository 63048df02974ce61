/*
 * Tests the region picker dialog against a small region database that is written again before each
 * test function. init writes the three tables into the fixture's region database file and opens a
 * RegionDatabase on it with the same key. cleanup drops the two in reverse order. The helpers make
 * a row current in a named grid by its second column and read that column back. Each test
 * therefore drives the dialog through current rows and button clicks, then checks result(),
 * whether the dialog is still visible and which messages the prompter recorded.
 */
#include "core/common/appsettings.h"
#include "gui/masterdata/regionpickerdialog.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridmodel.h"
#include "masterdatafixture.h"

#include <QDir>
#include <QPushButton>
#include <QTableView>

using namespace lend;
using namespace lend::test;

namespace {

// A small region database: Guangdong with two cities (Dongguan without districts), Shanghai
// without cities.
void writeRegions(const QString &path)
{
    // CreateIfMissing lets the file be created at the path the fixture gives. A city's father
    // holds its province ID and a district's father holds its city ID. So 4401 links 广州市 to 44 and
    // its two districts to 4401, while 4419 has no district rows and 31 has no city rows.
    Database db =
        Database::open(path, AppSettings::databaseKey(), Database::OpenMode::CreateIfMissing);
    for (
        const char *sql :
        {"CREATE TABLE TCustprovince (provinceID TEXT, province TEXT)",
         "CREATE TABLE TCustcity (ID INTEGER PRIMARY KEY, cityID TEXT, city TEXT, father TEXT)",
         "CREATE TABLE TCustarea (area TEXT, father TEXT, areaID TEXT)",
         "INSERT INTO TCustprovince VALUES ('31', '上海市'), ('44', '广东省')",
         "INSERT INTO TCustcity (cityID, city, father) VALUES ('4401', '广州市', '44'), "
         "('4419', '东莞市', '44')",
         "INSERT INTO TCustarea VALUES ('越秀区', '4401', '440104'), ('荔湾区', '4401', '440103')"})
        db.prepare(QString::fromUtf8(sql)).exec();
}

// The picker's lists follow the current row, so this is how a test chooses an entry. If no row
// holds text, the test fails with that text as its message.
void select(RegionPickerDialog &picker, const char *gridName, const QString &text)
{
    auto *grid = control<DataGrid>(picker, gridName);
    const RowSet &rows = grid->model().rows();
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.value(row, 1).toString() == text) {
            grid->setCurrentRow(row);
            return;
        }
    }
    QFAIL(qPrintable(text));
}

// Returns the second-column text of every row, in the grid's order, so whole lists can be
// compared.
QStringList shown(RegionPickerDialog &picker, const char *gridName)
{
    const RowSet &rows = control<DataGrid>(picker, gridName)->model().rows();
    QStringList texts;
    for (int row = 0; row < rows.rowCount(); ++row)
        texts << rows.value(row, 1).toString();
    return texts;
}

} // namespace

class TestRegionPickerDialog : public QObject
{
    Q_OBJECT
private slots:
    // Each test function gets a new fixture and database file, so deleting the file in
    // missingDatabaseIsReported leaves the other tests unaffected.
    void init()
    {
        m_fixture.emplace();
        writeRegions(m_fixture->book.folder().regionDatabaseFile());
        m_regions.emplace(m_fixture->book.folder().regionDatabaseFile(),
                          AppSettings::databaseKey());
    }
    void cleanup()
    {
        // The database is closed before the fixture goes, because its file lives in the fixture's
        // book folder.
        m_regions.reset();
        m_fixture.reset();
    }

    void picks_data()
    {
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("city"); // empty: the province's first city stays current
        QTest::addColumn<QString>("area"); // empty: the city's first district stays current
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("result");
        QTest::newRow("province") << "广东省"
                                  << ""
                                  << ""
                                  << "regionProvinceButton"
                                  << "广东省";
        QTest::newRow("city") << "广东省"
                              << "广州市"
                              << ""
                              << "regionCityButton"
                              << "广东省\\广州市";
        QTest::newRow("district") << "广东省"
                                  << "广州市"
                                  << "越秀区"
                                  << "regionAreaButton"
                                  << "广东省\\广州市\\越秀区";
        // 东莞市 has no district rows, so the area button gives the city path with an empty last part
        // after the separator.
        QTest::newRow("district of a city without districts") << "广东省"
                                                              << "东莞市"
                                                              << ""
                                                              << "regionAreaButton"
                                                              << "广东省\\东莞市\\";
        // 上海市 has no cities, so nothing is picked and the dialog stays open.
        QTest::newRow("city of a province without cities") << "上海市"
                                                           << ""
                                                           << ""
                                                           << "regionCityButton"
                                                           << "";
        QTest::newRow("district of a province without cities") << "上海市"
                                                               << ""
                                                               << ""
                                                               << "regionAreaButton"
                                                               << "";
        // Cancel gives an empty result even though a city is current.
        QTest::newRow("cancel") << "广东省"
                                << "广州市"
                                << ""
                                << "regionCancelButton"
                                << "";
    }
    void picks()
    {
        QFETCH(QString, province);
        QFETCH(QString, city);
        QFETCH(QString, area);
        QFETCH(QString, button);
        QFETCH(QString, result);
        RegionPickerDialog picker(m_fixture->services, *m_regions);
        QVERIFY(picker.load());
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("全国区县选择"));
        select(picker, "regionProvinceGrid", province);
        if (!city.isEmpty())
            select(picker, "regionCityGrid", city);
        if (!area.isEmpty())
            select(picker, "regionAreaGrid", area);
        QTest::mouseClick(control<QPushButton>(picker, button.toLatin1().constData()),
                          Qt::LeftButton);
        QCOMPARE(picker.result(), result);
        // The dialog stays open only when the pick came out empty from a pick button. A successful
        // pick or Cancel closes it. For example, the row "city of a province without cities"
        // expects an empty result and a visible dialog.
        QCOMPARE(picker.isVisible(),
                 result.isEmpty() && button != QLatin1String("regionCancelButton"));
        // No row of the table may raise a message.
        QCOMPARE(m_fixture->prompter.texts(), QStringList());
    }

    void listsFollowTheCurrentRow()
    {
        RegionPickerDialog picker(m_fixture->services, *m_regions);
        QVERIFY(picker.load());
        // Every control has an object name, which the helpers need to find grids and buttons.
        QCOMPARE(unnamedControls(picker), QStringList());
        QCOMPARE(shown(picker, "regionProvinceGrid"), QStringList({"上海市", "广东省"}));
        // While no province is current, the city list stays empty.
        QCOMPARE(shown(picker, "regionCityGrid"), QStringList());
        select(picker, "regionProvinceGrid", QStringLiteral("广东省"));
        QCOMPARE(shown(picker, "regionCityGrid"), QStringList({"东莞市", "广州市"}));
        QCOMPARE(shown(picker, "regionAreaGrid"), QStringList());
        select(picker, "regionCityGrid", QStringLiteral("广州市"));
        QCOMPARE(shown(picker, "regionAreaGrid"), QStringList({"荔湾区", "越秀区"}));
        // Enter on the district grid picks, as a double-click does.
        QTest::keyClick(control<QTableView>(picker, "regionAreaGridView"), Qt::Key_Return);
        // Choosing the city leaves its first listed district current, 荔湾区, and that is what Return
        // picks.
        QCOMPARE(picker.result(), QStringLiteral("广东省\\广州市\\荔湾区"));
    }

    void missingDatabaseIsReported()
    {
        // The open database is closed before its file is removed.
        m_regions.reset();
        QVERIFY(QFile::remove(m_fixture->book.folder().regionDatabaseFile()));
        m_fixture->values.programPath = m_fixture->book.path() + QStringLiteral("/elsewhere/");
        // With a null parent, pickRegion returns an empty string and shows exactly one message
        // through the prompter.
        QCOMPARE(pickRegion(m_fixture->services, nullptr), QString());
        QCOMPARE(m_fixture->prompter.texts(),
                 QStringList({"请确认您的程序是否安装正确，或者没有安装MDAC数据访问组件！"}));
    }

private:
    // Both members are optional so that init and cleanup can build and destroy them for each test
    // function in the order they need.
    std::optional<MasterDataFixture> m_fixture;
    std::optional<RegionDatabase> m_regions;
};

QTEST_MAIN(TestRegionPickerDialog)
#include "tst_regionpickerdialog.moc"
