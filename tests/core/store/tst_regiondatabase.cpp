/*
 * Checks RegionDatabase against files built by the program at MKREGIONDB from three tab-separated
 * inputs: provinces, cities and districts. initTestCase writes a small fixture into a temporary
 * folder and builds one file with the default key. The lookup tests open that file, and the other
 * tests copy it before changing anything. Other tests run the program again on altered inputs to
 * check keying, replacement of an older file and refusal of broken data. The last test opens the
 * generated file at REGIONDB_FILE.
 */
#include "core/common/appsettings.h"
#include "core/store/regiondatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace lend;

namespace {

// Files built without --key are opened with this key, so the build program and RegionDatabase must
// agree on it.
const QString kDefaultKey = QString::fromLatin1(AppSettings::kDefaultDatabaseKey);

// Provinces listed out of code order, and names whose text order differs from their code order,
// so that each ordering rule shows. Shanghai has no cities, Dongguan no districts.
const QByteArray kProvinces = "provinceID\tprovince\n"
                              "44\t广东省\n"
                              "31\t上海市\n"
                              "11\t北京市\n";
// Cities point at their province through the father column; 1101 belongs to province 11 and no
// city to 31.
const QByteArray kCities = "cityID\tcity\tfather\n"
                           "4401\t广州市\t44\n"
                           "4403\t深圳市\t44\n"
                           "4419\t东莞市\t44\n"
                           "1101\t市辖区\t11\n";
// The districts file puts its code last, unlike the other two, and the build accepts this header
// as it stands; the columns-swapped case shows that a reordered cities header is refused.
const QByteArray kAreas = "area\tfather\tareaID\n"
                          "荔湾区\t4401\t440103\n"
                          "越秀区\t4401\t440104\n"
                          "天河区\t4401\t440106\n"
                          "福田区\t4403\t440304\n"
                          "东城区\t1101\t110101\n";

// QVERIFY and QCOMPARE in a void helper return only from the helper, so the failure is recorded
// but the calling test carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An absent or unreadable file reads as an empty array, so a comparison against it fails
    // instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each call writes all three inputs, so a test that breaks one file starts from a complete set and
// changes only that file.
void writeFixture(const QString &dir, const QByteArray &provinces, const QByteArray &cities,
                  const QByteArray &areas)
{
    QVERIFY(QDir().mkpath(dir));
    writeFile(dir + QStringLiteral("/provinces.tsv"), provinces);
    writeFile(dir + QStringLiteral("/cities.tsv"), cities);
    writeFile(dir + QStringLiteral("/areas.tsv"), areas);
}

struct ToolResult
{
    // Leaving -1 when the process did not exit normally keeps a crash from passing as exit code 0
    // or 1.
    int exitCode = -1; // -1 when the tool crashed
    QString errors;
};

ToolResult runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(MKREGIONDB), arguments);
    // -1 waits with no time limit, so a hung tool stalls the run instead of reporting a timeout.
    process.waitForFinished(-1);
    ToolResult result;
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    // Standard error is kept so a failed run can print the tool's message, and brokenDataIsRefused
    // searches it for the file, line or code reported.
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Joining each code and name with one space lets a whole ordered result compare as one list.
QStringList provinceRows(RegionDatabase &db)
{
    QStringList rows;
    for (const RegionProvince &p : db.provinces())
        rows.append(p.provinceID + u' ' + p.province);
    return rows;
}

QStringList cityRows(RegionDatabase &db, const QString &provinceID)
{
    QStringList rows;
    for (const RegionCity &c : db.cities(provinceID))
        rows.append(c.cityID + u' ' + c.city);
    return rows;
}

} // namespace

class TestRegionDatabase : public QObject
{
    Q_OBJECT
private slots:
    // The shared file is built once here; a failure in initTestCase stops the remaining tests from
    // running.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        writeFixture(fixtureDir(), kProvinces, kCities, kAreas);
        const ToolResult result = runTool(
            {QStringLiteral("--data"), fixtureDir(), QStringLiteral("--out"), databaseFile()});
        QVERIFY2(result.exitCode == 0, qPrintable(result.errors));
    }

    void provincesInCodeOrder()
    {
        RegionDatabase db(databaseFile(), kDefaultKey);
        // The input lists provinces as 44, 31, 11, and they must come back by code: 11, 31, 44.
        QCOMPARE(provinceRows(db),
                 (QStringList{QStringLiteral("11 北京市"), QStringLiteral("31 上海市"),
                              QStringLiteral("44 广东省")}));
    }

    void citiesOfProvinceByName_data()
    {
        QTest::addColumn<QString>("provinceID");
        QTest::addColumn<QStringList>("cities");
        // Cities come by name in code-point order, not by code: 东 (U+4E1C) before 广 (U+5E7F)
        // before 深 (U+6DF1) gives 4419, 4401, 4403.
        QTest::newRow("province") << "44"
                                  << QStringList{QStringLiteral("4419 东莞市"),
                                                 QStringLiteral("4401 广州市"),
                                                 QStringLiteral("4403 深圳市")};
        QTest::newRow("municipality") << "11" << QStringList{QStringLiteral("1101 市辖区")};
        // Shanghai exists but has no cities, which gives the same empty list as an unknown code.
        QTest::newRow("no cities") << "31" << QStringList();
        QTest::newRow("unknown province") << "99" << QStringList();
        // An ID holding quotes and an OR clause must match nothing, so the ID has to reach the
        // query as a value and not as query text.
        QTest::newRow("key with quotes") << "44' OR '1'='1" << QStringList();
    }
    void citiesOfProvinceByName()
    {
        QFETCH(QString, provinceID);
        QFETCH(QStringList, cities);
        RegionDatabase db(databaseFile(), kDefaultKey);
        QCOMPARE(cityRows(db, provinceID), cities);
    }

    void areasOfCityByName_data()
    {
        QTest::addColumn<QString>("cityID");
        QTest::addColumn<QStringList>("areas");
        // Names again sort by code point and not by pinyin: 天 (U+5929) comes before 荔 (U+8354),
        // although the codes run 440103, 440104, 440106.
        QTest::newRow("city") << "4401"
                              << QStringList{QStringLiteral("天河区"), QStringLiteral("荔湾区"),
                                             QStringLiteral("越秀区")};
        QTest::newRow("one district") << "4403" << QStringList{QStringLiteral("福田区")};
        QTest::newRow("no districts") << "4419" << QStringList();
        // A province code passed as a city finds nothing, so the lookup matches the exact father
        // code and not a prefix.
        QTest::newRow("province code is no city") << "44" << QStringList();
        QTest::newRow("key with quotes") << "4401' OR '1'='1" << QStringList();
    }
    void areasOfCityByName()
    {
        QFETCH(QString, cityID);
        QFETCH(QStringList, areas);
        RegionDatabase db(databaseFile(), kDefaultKey);
        QCOMPARE(db.areas(cityID), areas);
    }

    void fileOpensOnlyWithItsKey()
    {
        // A file that began with the plain SQLite header would be readable without any key.
        QVERIFY(!readFile(databaseFile()).startsWith("SQLite format 3"));
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 RegionDatabase(databaseFile(), QStringLiteral("wrong")));

        const QString keyed = m_dir.filePath(QStringLiteral("keyed.dat"));
        const QString key = QStringLiteral("另一个密钥");
        const ToolResult result =
            runTool({QStringLiteral("--data"), fixtureDir(), QStringLiteral("--out"), keyed,
                     QStringLiteral("--key"), key});
        QVERIFY2(result.exitCode == 0, qPrintable(result.errors));
        // The default key must fail on a file built with another key, and that key, written in
        // non-ASCII characters, must open it.
        QVERIFY_THROWS_EXCEPTION(StoreError, RegionDatabase(keyed, kDefaultKey));
        RegionDatabase db(keyed, key);
        QCOMPARE(db.provinces().size(), 3);
    }

    void missingFileIsNotCreated()
    {
        const QString missing = m_dir.filePath(QStringLiteral("missing.dat"));
        // Opening a missing path must throw and leave no empty database behind.
        QVERIFY_THROWS_EXCEPTION(StoreError, RegionDatabase(missing, kDefaultKey));
        QVERIFY(!QFile::exists(missing));
    }

    void newBuildReplacesOlderFile()
    {
        const QString out = m_dir.filePath(QStringLiteral("replaced.dat"));
        QVERIFY(QFile::copy(databaseFile(), out));
        const QString other = m_dir.filePath(QStringLiteral("other"));
        // Cities and districts carry only their headers, which the build accepts as empty inputs.
        writeFixture(other, "provinceID\tprovince\n65\t新疆维吾尔自治区\n",
                     "cityID\tcity\tfather\n", "area\tfather\tareaID\n");
        const ToolResult result =
            runTool({QStringLiteral("--data"), other, QStringLiteral("--out"), out});
        QVERIFY2(result.exitCode == 0, qPrintable(result.errors));
        // A successful build must leave no out.new file beside the output.
        QVERIFY(!QFile::exists(out + QStringLiteral(".new")));
        RegionDatabase db(out, kDefaultKey);
        QCOMPARE(provinceRows(db), QStringList{QStringLiteral("65 新疆维吾尔自治区")});
        // Province 44 came from the copied older file, so finding none of its cities shows the old
        // content was replaced, not merged.
        QCOMPARE(cityRows(db, QStringLiteral("44")), QStringList());
    }

    void brokenDataIsRefused_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content"); // a null array removes the file
        QTest::addColumn<QString>("reported");
        QTest::newRow("missing file") << "areas.tsv" << QByteArray() << "areas.tsv";
        QTest::newRow("no header row")
            << "provinces.tsv" << QByteArray("11\t北京市\n") << "provinces.tsv";
        QTest::newRow("columns swapped")
            << "cities.tsv" << QByteArray("cityID\tfather\tcity\n4401\t44\t广州市\n")
            << "cities.tsv";
        QTest::newRow("field missing") << "cities.tsv" << kCities + "4404\t珠海市\n"
                                       << "cities.tsv line 6";
        QTest::newRow("empty field") << "areas.tsv" << kAreas + "\t4401\t440111\n"
                                     << "areas.tsv line 7";
        QTest::newRow("doubled city code") << "cities.tsv" << kCities + "4401\t广州\t44\n"
                                           << "cities.tsv line 6";
        // A city whose father matches no province is reported by its own code 9901 instead of a
        // line number.
        QTest::newRow("city of unknown province") << "cities.tsv" << kCities + "9901\t某市\t99\n"
                                                  << "9901";
        // Likewise, a district under an unknown city is reported by its district code 999901.
        QTest::newRow("district of unknown city") << "areas.tsv" << kAreas + "某区\t9999\t999901\n"
                                                  << "999901";
        // The province name here is bytes that are not valid UTF-8, which the build must refuse.
        QTest::newRow("not UTF-8")
            << "provinces.tsv" << QByteArray("provinceID\tprovince\n11\t\xb1\xb1\xbe\xa9\n")
            << "provinces.tsv";
    }
    void brokenDataIsRefused()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, reported);

        // Each data row gets its own folder named by its tag, so rows never see each other's
        // files.
        const QString data = m_dir.filePath(QStringLiteral("broken/") + QTest::currentDataTag());
        writeFixture(data, kProvinces, kCities, kAreas);
        if (content.isNull())
            QVERIFY(QFile::remove(data + u'/' + fileName));
        else
            writeFile(data + u'/' + fileName, content);

        const QString out = data + QStringLiteral("/ZYDBSS.dat");
        // The output starts as a copy of a good file, so the test can prove that a refused build
        // leaves it unchanged byte for byte.
        QVERIFY(QFile::copy(databaseFile(), out));
        const QByteArray before = readFile(out);

        const ToolResult result =
            runTool({QStringLiteral("--data"), data, QStringLiteral("--out"), out});
        // Exit code 1 is the refusal; a crash would give -1 and a success 0.
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.errors.contains(reported), qPrintable(result.errors));
        QCOMPARE(readFile(out), before);
        QVERIFY(!QFile::exists(out + QStringLiteral(".new")));
    }

    void generatedFileHoldsChina()
    {
        // REGIONDB_FILE names a file built from full data, not from the fixture, so only a minimum
        // count and a few names are checked.
        RegionDatabase db(QStringLiteral(REGIONDB_FILE), kDefaultKey);
        const QList<RegionProvince> provinces = db.provinces();
        // The actual count is printed when fewer than 31 provinces come back.
        QVERIFY2(provinces.size() >= 31, qPrintable(QString::number(provinces.size())));

        const auto guangdong = std::find_if(provinces.begin(), provinces.end(), [](const auto &p) {
            return p.province == QStringLiteral("广东省");
        });
        QVERIFY(guangdong != provinces.end());
        const QList<RegionCity> cities = db.cities(guangdong->provinceID);
        const auto guangzhou = std::find_if(cities.begin(), cities.end(), [](const auto &c) {
            return c.city == QStringLiteral("广州市");
        });
        QVERIFY(guangzhou != cities.end());
        QVERIFY(db.areas(guangzhou->cityID).contains(QStringLiteral("天河区")));
    }

private:
    QString fixtureDir() const { return m_dir.filePath(QStringLiteral("fixture")); }
    QString databaseFile() const { return m_dir.filePath(QStringLiteral("ZYDBSS.dat")); }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestRegionDatabase)
#include "tst_regiondatabase.moc"
