/*
 * Tests ProviderStore::add and its name checks on a fresh TestDatabase. The slots cover which
 * columns an added provider fills, the generated code, the refusals for blank, duplicate and
 * over-long names, and that quotes and percent signs are taken literally. storedRow reads the raw
 * TProvider row so the test can check column values without going through the store.
 */
#include "core/store/providerstore.h"
#include "support/testdatabase.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

// Lets FundSource be used as a QTest data column.
Q_DECLARE_METATYPE(lend::FundSource)

namespace {

ProviderInput named(const QString &name)
{
    ProviderInput input;
    input.name = name;
    return input;
}

// Joins the selected columns with "|" in SELECT order; returns an empty string when no row has
// this id.
QString storedRow(Database &db, qint64 id)
{
    Statement st = db.prepare(QStringLiteral(
        "SELECT ClientName, ClientCode, TypeCode, MainType, MobileCode, BankNo, PayStyle FROM TProvider WHERE ID = ?"));
    st.bind(1, id);
    if (!st.step())
        return {};
    QStringList values;
    for (int c = 0; c < st.columnCount(); ++c)
        values << st.text(c);
    return values.join(u'|');
}

} // namespace

class TestProviderStore : public QObject
{
    Q_OBJECT
private slots:
    void addWritesTheSourceOfTheFunds_data()
    {
        QTest::addColumn<FundSource>("source");
        QTest::addColumn<QString>("row");
        // Outside writes MainType 0 and Own writes 1. The code WW is generated from the name,
        // TypeCode stays empty, and PayStyle is 0.
        QTest::newRow("outside") << FundSource::Outside << "王五|WW||0|139|6222|0";
        QTest::newRow("own") << FundSource::Own << "王五|WW||1|139|6222|0";
    }
    void addWritesTheSourceOfTheFunds()
    {
        QFETCH(FundSource, source);
        QFETCH(QString, row);
        TestDatabase t;
        ProviderStore store(t.db());
        const AddOutcome outcome = store.add(
            {QStringLiteral("王五"), source, QStringLiteral("139"), QStringLiteral("6222")});
        QVERIFY(outcome.added());
        QCOMPARE(outcome.code, QStringLiteral("WW"));
        QCOMPARE(storedRow(t.db(), *outcome.id), row);
        QCOMPARE(store.idOfName(QStringLiteral("王五")), outcome.id);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("blank") << ""
                               << "拆借人名称必须输入！";
        QTest::newRow("used") << "王五"
                              << "同名的拆借人已经存在，请做一定的区分！";
        // 26 Chinese characters count 52 bytes, over the 50 limit; 25 make exactly 50 and are
        // accepted below.
        QTest::newRow("26 Chinese characters")
            << QString(26, u'资') << "拆借人名称不能超过50个字节（一个汉字算两个）！";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        TestDatabase t;
        ProviderStore store(t.db());
        // 王五 is stored first so the "used" row has a name to collide with; after each refusal the
        // table still holds one row.
        QVERIFY(store.add(named(QStringLiteral("王五"))).added());
        const AddOutcome outcome = store.add(named(name));
        QCOMPARE(outcome.refusal, refusal);
        QVERIFY(!outcome.added());
        QCOMPARE(t.count(QStringLiteral("TProvider")), qint64(1));
    }

    void nameOfTwentyChineseCharactersFits()
    {
        TestDatabase t;
        ProviderStore store(t.db());
        QVERIFY(store.add(named(QString(20, u'资'))).added());
        QVERIFY(store.add(named(QString(25, u'金'))).added());
    }

    void apostropheIsAName()
    {
        TestDatabase t;
        ProviderStore store(t.db());
        const auto id = store.add(named(QStringLiteral("O'Neil 50%"))).id;
        QVERIFY(id);
        QCOMPARE(store.idOfName(QStringLiteral("O'Neil 50%")), id);
        // idOfName needs the exact name, so % is not a wildcard. nameRefusal given the provider's
        // own id does not count its own name as a duplicate.
        QCOMPARE(store.idOfName(QStringLiteral("O'Neil%")), std::nullopt);
        QCOMPARE(store.nameRefusal(QStringLiteral("O'Neil 50%"), *id), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestProviderStore)
#include "tst_providerstore.moc"
