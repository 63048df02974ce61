#include "core/store/customerstore.h"
#include "support/testdatabase.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

CustomerInput named(const QString &name)
{
    CustomerInput input;
    input.name = name;
    return input;
}

// The columns a customer row is written with, as one text.
QString storedRow(Database &db, qint64 id)
{
    Statement st = db.prepare(QStringLiteral(
        "SELECT Name, Code, Mobile, Tel, Address, SFCode, LinkName, AreaClass, Sex, SalerID, UserType, "
        "TrackStu, ClientType FROM TBuy WHERE ID = ?"));
    st.bind(1, id);
    if (!st.step())
        return {};
    QStringList values;
    for (int c = 0; c < st.columnCount(); ++c)
        values << st.text(c);
    return values.join(u'|');
}

} // namespace

class TestCustomerStore : public QObject
{
    Q_OBJECT
private slots:
    void addWritesACustomerWithTheEditorsValues()
    {
        TestDatabase t;
        CustomerStore store(t.db());
        const AddOutcome outcome = store.add(
            {QStringLiteral("李小龙abc"), QStringLiteral("13800138000"), QStringLiteral("0571-1"),
             QStringLiteral("杭州"), QStringLiteral("330101"), QStringLiteral("李四")});
        QVERIFY(outcome.added());
        QCOMPARE(outcome.refusal, QString());
        QCOMPARE(outcome.code, QStringLiteral("LXLabc"));
        QCOMPARE(
            storedRow(t.db(), *outcome.id),
            QStringLiteral("李小龙abc|LXLabc|13800138000|0571-1|杭州|330101|李四|0|0|-1|0|1|1"));
        QCOMPARE(store.idOfName(QStringLiteral("李小龙abc")), outcome.id);
    }

    void namesAreMatchedLiterally()
    {
        TestDatabase t;
        CustomerStore store(t.db());
        const auto quoted = store.add(named(QStringLiteral("O'Brien 100%"))).id;
        const auto plain = store.add(named(QStringLiteral("O'Brien 1000"))).id;
        const auto padded = store.add(named(QStringLiteral(" 张三 "))).id;
        QVERIFY(quoted && plain && padded);
        QCOMPARE(store.idOfName(QStringLiteral("O'Brien 100%")), quoted);
        QCOMPARE(store.idOfName(QStringLiteral("O'Brien 1000")), plain);
        QCOMPARE(store.idOfName(QStringLiteral("O'Brien%")), std::nullopt);
        // Blanks around a name are kept, so " 张三 " is not "张三".
        QCOMPARE(store.idOfName(QStringLiteral(" 张三 ")), padded);
        QCOMPARE(store.idOfName(QStringLiteral("张三")), std::nullopt);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("blank name") << "   "
                                    << ""
                                    << "客户名称不能为空！";
        QTest::newRow("name of a customer") << "张三"
                                            << ""
                                            << "同名的顾客已经存在，请做一定的区分！";
        QTest::newRow("name of another kind of party") << "某供货商"
                                                       << ""
                                                       << "同名的顾客已经存在，请做一定的区分！";
        QTest::newRow("name of 151 bytes") << QString(75, u'张') + u'x' << ""
                                           << "客户名称不能超过150个字节（一个汉字算两个）！";
        QTest::newRow("address of 102 bytes")
            << "赵六" << QString(51, u'路') << "联系地址不能超过100个字节（一个汉字算两个）！";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, refusal);
        TestDatabase t;
        CustomerStore store(t.db());
        QVERIFY(store.add(named(QStringLiteral("张三"))).added());
        t.db()
            .prepare(QStringLiteral(
                "INSERT INTO TBuy (Name, ClientType, UserType) VALUES ('某供货商', 2, 0)"))
            .exec();
        const qint64 before = t.count(QStringLiteral("TBuy"));

        CustomerInput input = named(name);
        input.address = address;
        const AddOutcome outcome = store.add(input);
        QCOMPARE(outcome.refusal, refusal);
        QVERIFY(!outcome.added());
        QCOMPARE(t.count(QStringLiteral("TBuy")), before);
    }

    void limitsCountGbkBytes()
    {
        TestDatabase t;
        CustomerStore store(t.db());
        QVERIFY(store.add(named(QString(75, u'张'))).added()); // 150 bytes
        QVERIFY(store.add(named(QString(150, u'x'))).added());
        CustomerInput input = named(QStringLiteral("赵六"));
        input.address = QString(50, u'路');
        QVERIFY(store.add(input).added());
    }

    void ownNameIsNoDuplicate()
    {
        TestDatabase t;
        CustomerStore store(t.db());
        const qint64 id = *store.add(named(QStringLiteral("张三"))).id;
        QCOMPARE(store.nameRefusal(QStringLiteral("张三"), id), std::nullopt);
        QCOMPARE(store.nameRefusal(QStringLiteral("张三"), -1),
                 std::optional<QString>(QStringLiteral("同名的顾客已经存在，请做一定的区分！")));
    }

    void onlyCustomersAreFoundByName()
    {
        TestDatabase t;
        t.db()
            .prepare(QStringLiteral(
                "INSERT INTO TBuy (Name, ClientType, UserType) VALUES ('某供货商', 2, 0)"))
            .exec();
        QCOMPARE(CustomerStore(t.db()).idOfName(QStringLiteral("某供货商")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestCustomerStore)
#include "tst_customerstore.moc"
