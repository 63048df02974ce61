/*
 * Tests ProviderListQuery over providers saved through ProviderStore, checking its class filter,
 * its text filter and its column layout. The class filter is an optional code: absent lists all
 * providers, empty lists providers with no class, and a code lists only providers in exactly that
 * class. Every row saves the same four providers and compares the returned names in order.
 */
#include "core/store/providerlistquery.h"
#include "core/store/providerstore.h"
#include "support/testdatabase.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

// Lets std::optional<QString> be used as a QTest data column.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestProviderListQuery : public QObject
{
    Q_OBJECT
private slots:
    void filters_data()
    {
        QTest::addColumn<std::optional<QString>>("typeCode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        const std::optional<QString> all;
        // Rows come back sorted by provider code (BZJ, JZJ, YZJ, ZZ), not in the order they were
        // saved.
        QTest::newRow("all classes in code order")
            << all << "" << QStringList{"丙50%资金", "甲资金", "乙资金", "丁资金"};
        // A root's code does not bring in its children: 丙, in child 00010001, is left out.
        QTest::newRow("a root lists its own code only")
            << std::optional<QString>("0001") << "" << QStringList{"甲资金", "乙资金"};
        QTest::newRow("a child class")
            << std::optional<QString>("00010001") << "" << QStringList{"丙50%资金"};
        QTest::newRow("no class") << std::optional<QString>("") << "" << QStringList{"丁资金"};
        QTest::newRow("text in name") << all << "乙" << QStringList{"乙资金"};
        // "bz" finds the code BZJ, so matching on the code ignores case.
        QTest::newRow("text in code") << all << "bz" << QStringList{"丙50%资金"};
        QTest::newRow("percent literally") << all << "50%" << QStringList{"丙50%资金"};
        // Class and text filters must both match: 丙 is in 00010001, not 0001, so nothing is
        // listed.
        QTest::newRow("class and text") << std::optional<QString>("0001") << "丙" << QStringList{};
    }
    void filters()
    {
        QFETCH(std::optional<QString>, typeCode);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        TestDatabase t;
        ProviderStore store(t.db());
        const auto add = [&](const QString &name, const QString &code, const QString &cls) {
            Provider p = newProvider(cls);
            p.name = name;
            p.code = code;
            QVERIFY(store.save(p).added());
        };
        add(QStringLiteral("乙资金"), QStringLiteral("YZJ"), QStringLiteral("0001"));
        add(QStringLiteral("甲资金"), QStringLiteral("JZJ"), QStringLiteral("0001"));
        add(QStringLiteral("丙50%资金"), QStringLiteral("BZJ"), QStringLiteral("00010001"));
        // 丁 is saved with an empty class, which only the empty-but-present optional selects.
        add(QStringLiteral("丁资金"), QStringLiteral("ZZ"), QString());
        QStringList shown;
        for (const ProviderListRow &row : ProviderListQuery(t.db()).run({typeCode, text}))
            shown << row.name;
        QCOMPARE(shown, names);
    }

    void columnsInTheGridsOrder()
    {
        QStringList titles;
        for (const ListColumn<ProviderListRow> &column : ProviderListQuery::columns())
            titles << (column.hidden ? QStringLiteral("(") + column.field + u')' : column.title);
        QCOMPARE(titles, QStringList({"拆借人名称", "供应商简码", "电话", "手机号", "传真",
                                      "电子邮件", "联系地址", "邮政编码", "主页", "税号",
                                      "开户银行", "银行帐号", "备注", "(ID)", "(TypeCode)"}));
    }
};

QTEST_GUILESS_MAIN(TestProviderListQuery)
#include "tst_providerlistquery.moc"
