/*
 * Tests CustomerListQuery, which lists customers from TBuy with an optional text filter and area
 * class, and describes the list's columns. Each filters row seeds a fresh TestDatabase with six
 * customers through CustomerStore, plus two rows of other party kinds. It then runs the query and
 * compares the names in order. The column test saves one full customer and reads every column
 * value and title back through CustomerListQuery::columns().
 */
#include "core/store/customerlistquery.h"
#include "core/store/customerstore.h"
#include "support/testdatabase.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

// Lets QFETCH carry std::optional<int>, where an empty optional means no area filter.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

qint64 addCustomer(Database &db, const QString &name, const QString &code, int areaClass)
{
    CustomerRecord record;
    record.customer.name = name;
    record.customer.code = code;
    record.customer.areaClass = areaClass;
    // Assumes the save succeeds, since the returned id is dereferenced.
    return *CustomerStore(db).save(record).id;
}

QStringList names(const std::vector<CustomerListRow> &rows)
{
    QStringList result;
    for (const CustomerListRow &row : rows)
        result << row.name;
    return result;
}

} // namespace

class TestCustomerListQuery : public QObject
{
    Q_OBJECT
private slots:
    void filters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("areaClass");
        QTest::addColumn<QStringList>("names");
        const std::optional<int> all;
        // Codes sort B, LS, W𠀀, ZS, ZZ, Z_S; '_' sorts after the capital letters, so Z_S comes
        // last.
        QTest::newRow("everything in code order")
            << "" << all << QStringList{"O'Brien", "李四", "王𠀀", "张三", "100%利", "张_三"};
        QTest::newRow("part of a name") << "三" << all << QStringList{"张三", "张_三"};
        // Lowercase text still finds the uppercase code ZS; Z_S does not hold "zs" as a run.
        QTest::newRow("part of a code, either case") << "zs" << all << QStringList{"张三"};
        // % and _ are matched as characters, not as LIKE wildcards; as a wildcard, "_" would match
        // every row.
        QTest::newRow("percent found literally") << "0%" << all << QStringList{"100%利"};
        QTest::newRow("underscore found literally") << "_" << all << QStringList{"张_三"};
        QTest::newRow("apostrophe") << "'B" << all << QStringList{"O'Brien"};
        // The text is not trimmed, and no name or code holds a blank, so nothing is found.
        QTest::newRow("blank is typed text") << " " << all << QStringList{};
        QTest::newRow("rare character") << "𠀀" << all << QStringList{"王𠀀"};
        // The area filter alone still returns rows in code order.
        QTest::newRow("area class 1")
            << "" << std::optional<int>(1) << QStringList{"李四", "张_三"};
        // Both filters apply together: the other name with that character has area class 1.
        QTest::newRow("area class and text")
            << "张" << std::optional<int>(0) << QStringList{"张三"};
    }
    void filters()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, areaClass);
        QFETCH(QStringList, names);
        TestDatabase t;
        addCustomer(t.db(), QStringLiteral("张三"), QStringLiteral("ZS"), 0);
        addCustomer(t.db(), QStringLiteral("李四"), QStringLiteral("LS"), 1);
        addCustomer(t.db(), QStringLiteral("O'Brien"), QStringLiteral("B"), 2);
        addCustomer(t.db(), QStringLiteral("100%利"), QStringLiteral("ZZ"), 0);
        addCustomer(t.db(), QStringLiteral("张_三"), QStringLiteral("Z_S"), 1);
        addCustomer(t.db(), QStringLiteral("王𠀀"), QStringLiteral("W𠀀"), 2);
        // Other kinds of party share the table but are no customers.
        t.db()
            .prepare(
                QStringLiteral("INSERT INTO TBuy (Name, Code, ClientType, UserType) "
                               "VALUES ('张三供货', 'ZSGH', 2, 0), ('张三员工', 'ZSYG', 1, 1)"))
            .exec();
        // Neither inserted party row is listed, though one holds ClientType 2 and the other
        // UserType 1 and both share characters with a customer's name.
        QCOMPARE(::names(CustomerListQuery(t.db()).run({text, areaClass})), names);
    }

    void rowCarriesTheListColumns()
    {
        TestDatabase t;
        CustomerRecord record;
        Customer &c = record.customer;
        c.name = QStringLiteral("张三");
        c.code = QStringLiteral("ZS");
        c.shortName = QStringLiteral("三");
        c.linkName = QStringLiteral("李四");
        c.tel = QStringLiteral("0571");
        c.mobile = QStringLiteral("138");
        c.address = QStringLiteral("路");
        c.email = QStringLiteral("a@b");
        c.homePage = QStringLiteral("http://a");
        c.city = QStringLiteral("浙江省\\杭州市");
        c.areaClass = 2;
        c.postCode = QStringLiteral("310000");
        c.remark = QStringLiteral("好");
        const qint64 id = *CustomerStore(t.db()).save(record).id;
        const auto rows = CustomerListQuery(t.db()).run();
        QCOMPARE(rows.size(), size_t(1));
        QStringList shown;
        QStringList titles;
        for (const ListColumn<CustomerListRow> &column : CustomerListQuery::columns()) {
            const ColumnValue value = column.value(rows.front());
            // Each column yields either text or an integer; the area class comes out as the
            // integer 2.
            shown << (value.text() ? *value.text() : QString::number(*value.integer()));
            // Hidden columns are recorded by their field in parentheses, so the first column reads
            // "(ID)".
            titles << (column.hidden ? QStringLiteral("(") + column.field + u')' : column.title);
        }
        QCOMPARE(titles, QStringList({"(ID)", "客户名称", "客户简码", "客户简称", "联系人",
                                      "联系电话", "手机", "联系地址", "电子邮件", "网址",
                                      "总部所在地", "区域类别", "邮政编码", "备注"}));
        QCOMPARE(shown,
                 QStringList({QString::number(id), "张三", "ZS", "三", "李四", "0571", "138", "路",
                              "a@b", "http://a", "浙江省\\杭州市", "2", "310000", "好"}));
        // Index 11 is the area column; its captions belong to codes 0, 1 and 2 in that order.
        const ListColumn<CustomerListRow> &area = CustomerListQuery::columns().at(11);
        QCOMPARE(area.codeCaptions, QStringList({"本市", "国内其他地区", "境外(含港、澳、台)"}));
        // The footer turns a row count into text with a suffix, here for 7 rows.
        QCOMPARE(CustomerListQuery::columns().at(2).footer.countText(7), QStringLiteral("7条"));
    }
};

QTEST_GUILESS_MAIN(TestCustomerListQuery)
#include "tst_customerlistquery.moc"
