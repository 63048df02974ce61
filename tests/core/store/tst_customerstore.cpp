/*
 * Tests CustomerStore, which adds and saves customers in TBuy with their contacts in TBuyLinker.
 * It checks names and field sizes before writing, finds customers by name, and deletes them. A
 * refused add or save returns an AddOutcome with the refusal text and no id, while a database
 * failure throws StoreError. In both cases the tests check that no rows changed. Each test uses a
 * fresh TestDatabase and reads rows back through the store or with raw SQL helpers; contactRefusal
 * and confirmedContact apply the contact dialog's rules on their own.
 */
#include "core/store/customerstore.h"
#include "core/store/storeerror.h"
#include "support/testdatabase.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

// Gives an input with only a name set, so every other field keeps its default.
CustomerInput named(const QString &name)
{
    CustomerInput input;
    input.name = name;
    return input;
}

// The columns a customer row is written with, as one text.
QString storedRow(Database &db, qint64 id)
{
    // Reads the columns in a fixed order, so the joined text can be compared whole.
    Statement st = db.prepare(QStringLiteral(
        "SELECT Name, Code, Mobile, Tel, Address, SFCode, LinkName, AreaClass, Sex, SalerID, UserType, "
        "TrackStu, ClientType FROM TBuy WHERE ID = ?"));
    st.bind(1, id);
    // No row for the id gives an empty string.
    if (!st.step())
        return {};
    QStringList values;
    for (int c = 0; c < st.columnCount(); ++c)
        values << st.text(c);
    return values.join(u'|');
}

Contact contact(const QString &name, const QString &idNumber)
{
    Contact c;
    c.name = name;
    c.idNumber = idNumber;
    return c;
}

// "name|identity number" of each contact, in order.
QStringList contactNames(const CustomerRecord &record)
{
    QStringList names;
    for (const Contact &c : record.contacts)
        names << c.name + u'|' + c.idNumber;
    return names;
}

Customer fullCustomer()
{
    Customer c;
    // The blanks around the name are kept, since the loaded record must equal this one.
    c.name = QStringLiteral(" 杭州某某贸易有限公司 ");
    c.code = QStringLiteral("HZMMMYYXGS");
    c.shortName = QStringLiteral("某某贸易");
    c.areaClass = 1;
    // The values include a trailing backslash, a quote, a percent sign, an underscore and a line
    // break, all of which must survive the round trip.
    c.city = QStringLiteral("广东省\\东莞市\\");
    c.linkName = QStringLiteral("赵六");
    c.sex = 2;
    c.mobile = QStringLiteral("13800138000");
    c.idNumber = QStringLiteral("330101199001011234");
    c.tel = QStringLiteral("0571-88888888");
    c.email = QStringLiteral("a@b.cn");
    c.fax = QStringLiteral("0571-1");
    c.address = QStringLiteral("O'Brien 路 100% 号");
    c.postCode = QStringLiteral("310000");
    c.homePage = QStringLiteral("http://x.cn");
    c.bank = QStringLiteral("工商银行");
    c.bankNo = QStringLiteral("6222");
    c.legalPerson = QStringLiteral("钱七");
    c.capital = QStringLiteral("100万");
    c.businessScope = QStringLiteral("贸易\n咨询");
    c.remark = QStringLiteral("备注_1");
    return c;
}

// SalerID, UserType, TrackStu, ClientType as the editor writes them.
QString storedKinds(Database &db, qint64 id)
{
    // Reads four kind columns by position, joined with '|'; no row gives an empty string.
    Statement st = db.prepare(
        QStringLiteral("SELECT SalerID, UserType, TrackStu, ClientType FROM TBuy WHERE ID = ?"));
    st.bind(1, id);
    if (!st.step())
        return {};
    return QStringList{st.text(0), st.text(1), st.text(2), st.text(3)}.join(u'|');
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
        // The input fields are, in order, name, mobile, tel, address, SFCode and link name,
        // matching storedRow's first column and its third to seventh.
        const AddOutcome outcome = store.add(
            {QStringLiteral("李小龙abc"), QStringLiteral("13800138000"), QStringLiteral("0571-1"),
             QStringLiteral("杭州"), QStringLiteral("330101"), QStringLiteral("李四")});
        QVERIFY(outcome.added());
        QCOMPARE(outcome.refusal, QString());
        // The code is built from the name: each Chinese character gives a capital initial and
        // ASCII letters stay, so LXL + abc.
        QCOMPARE(outcome.code, QStringLiteral("LXLabc"));
        // The trailing values show what add fills in: AreaClass 0, Sex 0, SalerID −1, UserType 0,
        // TrackStu 1, ClientType 1.
        QCOMPARE(
            storedRow(t.db(), *outcome.id),
            QStringLiteral("李小龙abc|LXLabc|13800138000|0571-1|杭州|330101|李四|0|0|-1|0|1|1"));
        // idOfName finds the new row by its exact name.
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
        // The quote and the percent sign are taken literally, so the two names that differ only
        // after the % stay apart.
        QCOMPARE(store.idOfName(QStringLiteral("O'Brien 100%")), quoted);
        QCOMPARE(store.idOfName(QStringLiteral("O'Brien 1000")), plain);
        // A name ending in % finds nothing rather than matching both rows.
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
        // A name of blanks only is refused as empty.
        QTest::newRow("blank name") << "   "
                                    << ""
                                    << "客户名称不能为空！";
        QTest::newRow("name of a customer") << "张三"
                                            << ""
                                            << "同名的顾客已经存在，请做一定的区分！";
        // The duplicate check covers every TBuy row, not only customers, although idOfName ignores
        // other parties.
        QTest::newRow("name of another kind of party") << "某供货商"
                                                       << ""
                                                       << "同名的顾客已经存在，请做一定的区分！";
        // 75 Chinese characters at two bytes each plus one ASCII letter make 151 bytes, one over
        // the limit.
        QTest::newRow("name of 151 bytes") << QString(75, u'张') + u'x' << ""
                                           << "客户名称不能超过150个字节（一个汉字算两个）！";
        // 51 × 2 = 102 bytes against a limit of 100.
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
        // The count is taken after seeding, so only the refused add could change it.
        const qint64 before = t.count(QStringLiteral("TBuy"));

        CustomerInput input = named(name);
        input.address = address;
        const AddOutcome outcome = store.add(input);
        QCOMPARE(outcome.refusal, refusal);
        QVERIFY(!outcome.added());
        // A refusal writes no row at all.
        QCOMPARE(t.count(QStringLiteral("TBuy")), before);
    }

    void limitsCountGbkBytes()
    {
        TestDatabase t;
        CustomerStore store(t.db());
        // Exactly 150 bytes is allowed, whether as 75 two-byte characters or as 150 one-byte ones.
        QVERIFY(store.add(named(QString(75, u'张'))).added()); // 150 bytes
        QVERIFY(store.add(named(QString(150, u'x'))).added());
        CustomerInput input = named(QStringLiteral("赵六"));
        // 50 × 2 = 100 bytes, exactly at the address limit.
        input.address = QString(50, u'路');
        QVERIFY(store.add(input).added());
    }

    void ownNameIsNoDuplicate()
    {
        TestDatabase t;
        CustomerStore store(t.db());
        const qint64 id = *store.add(named(QStringLiteral("张三"))).id;
        // The record's own id is left out of the duplicate check, so keeping a name is allowed; −1
        // matches no row, so the existing customer counts.
        QCOMPARE(store.nameRefusal(QStringLiteral("张三"), id), std::nullopt);
        QCOMPARE(store.nameRefusal(QStringLiteral("张三"), -1),
                 std::optional<QString>(QStringLiteral("同名的顾客已经存在，请做一定的区分！")));
    }

    void saveWritesCustomerAndContactsTogether()
    {
        TestDatabase t;
        CustomerStore store(t.db());
        CustomerRecord record;
        record.customer = fullCustomer();
        // An identity number of one blank is stored as it is.
        record.contacts = {contact(QStringLiteral("王会计"), QStringLiteral(" ")),
                           contact(QStringLiteral("李出纳"), QStringLiteral("330102"))};
        const AddOutcome outcome = store.save(record);
        // On failure, QVERIFY2 prints the refusal text.
        QVERIFY2(outcome.added(), qPrintable(outcome.refusal));

        const std::optional<CustomerRecord> loaded = store.load(*outcome.id);
        QVERIFY(loaded);
        Customer expected = record.customer;
        expected.id = *outcome.id;
        // The loaded customer equals the input in every field once the assigned id is set.
        QCOMPARE(loaded->customer, expected);
        QCOMPARE(contactNames(*loaded), QStringList({"王会计| ", "李出纳|330102"}));
        // Both contact rows carry the key the customer was given.
        Statement owners =
            t.db().prepare(QStringLiteral("SELECT count(*) FROM TBuyLinker WHERE MainID = ?"));
        owners.bind(1, *outcome.id);
        QVERIFY(owners.step());
        QCOMPARE(owners.integer(0), qint64(2));
        // save writes the same kind values as add: −1, 0, 1, 1.
        QCOMPARE(storedKinds(t.db(), *outcome.id), QStringLiteral("-1|0|1|1"));
    }

    void saveUpdatesInsertsAndDeletesContacts()
    {
        TestDatabase t;
        CustomerStore store(t.db());
        CustomerRecord record;
        record.customer.name = QStringLiteral("张三");
        record.contacts = {contact(QStringLiteral("甲"), {}), contact(QStringLiteral("乙"), {}),
                           contact(QStringLiteral("丙"), {})};
        const qint64 id = *store.save(record).id;
        CustomerRecord other;
        other.customer.name = QStringLiteral("李四");
        other.contacts = {contact(QStringLiteral("丁"), {})};
        // A second customer with its own contact shows that editing one customer leaves the
        // other's contacts alone.
        const qint64 otherId = *store.save(other).id;

        CustomerRecord edited = *store.load(id);
        edited.customer.name = QStringLiteral("张三丰");
        // The edit changes the first contact, removes the second and appends a new one that has no
        // id yet.
        edited.contacts[0].duty = QStringLiteral("经理");
        edited.contacts.removeAt(1);
        edited.contacts.append(contact(QStringLiteral("戊"), {}));
        // Saving a record that has an id updates it; added() is true for an update too.
        QVERIFY(store.save(edited).added());

        const CustomerRecord reloaded = *store.load(id);
        QCOMPARE(reloaded.customer.name, QStringLiteral("张三丰"));
        QCOMPARE(contactNames(reloaded), QStringList({"甲|", "丙|", "戊|"}));
        QCOMPARE(reloaded.contacts[0].duty, QStringLiteral("经理"));
        // Contacts are matched by id, so the kept contact is updated in place and keeps its id.
        QCOMPARE(reloaded.contacts[0].id, edited.contacts[0].id);
        QCOMPARE(contactNames(*store.load(otherId)), QStringList({"丁|"}));
        // Still two rows: the update inserted no customer.
        QCOMPARE(t.count(QStringLiteral("TBuy")), qint64(2));
    }

    void failedSaveWritesNothing()
    {
        TestDatabase t;
        CustomerStore store(t.db());
        CustomerRecord record;
        record.customer.name = QStringLiteral("张三");
        record.contacts = {contact(QStringLiteral("甲"), {})};
        const qint64 id = *store.save(record).id;
        // From here every insert into TBuyLinker aborts, so any save that adds a contact fails
        // inside the database.
        t.db()
            .prepare(QStringLiteral("CREATE TRIGGER refuse_contacts BEFORE INSERT ON TBuyLinker "
                                    "BEGIN SELECT RAISE(ABORT, 'disk gone'); END"))
            .exec();

        CustomerRecord fresh;
        fresh.customer.name = QStringLiteral("李四");
        fresh.contacts = {contact(QStringLiteral("乙"), {})};
        QVERIFY_THROWS_EXCEPTION(StoreError, store.save(fresh));
        // The new customer row is gone as well, so a customer and its contacts are written as one
        // unit.
        QCOMPARE(store.idOfName(QStringLiteral("李四")), std::nullopt);

        CustomerRecord edited = *store.load(id);
        edited.customer.tel = QStringLiteral("0571-9");
        edited.contacts.append(contact(QStringLiteral("丙"), {}));
        // An edit that adds a contact fails in the same way.
        QVERIFY_THROWS_EXCEPTION(StoreError, store.save(edited));
        const CustomerRecord kept = *store.load(id);
        // The tel change is undone together with the failed contact insert.
        QCOMPARE(kept.customer.tel, QString());
        QCOMPARE(contactNames(kept), QStringList({"甲|"}));
        // Only the first customer is left in TBuy.
        QCOMPARE(t.count(QStringLiteral("TBuy")), qint64(1));
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("contactName");
        QTest::addColumn<QString>("refusal");
        // 0xD840 is a high surrogate with no low surrogate after it, so the name holds an
        // incomplete character.
        const QString lone = QStringLiteral("王") + QChar(0xD840);
        QTest::newRow("blank name") << "  "
                                    << ""
                                    << "甲"
                                    << "客户名称不能为空！";
        QTest::newRow("lone surrogate in the name")
            << lone << ""
            << "甲"
            << "客户名称中含有无法保存的字符（不完整的字符或空字符），请删除后再保存！";
        // A NUL inside the bank is refused with the same kind of message, naming that field.
        QTest::newRow("NUL in the bank")
            << "张三" << QStringLiteral("工行") + QChar(0) << "甲"
            << "开户银行中含有无法保存的字符（不完整的字符或空字符），请删除后再保存！";
        // 11 × 2 = 22 bytes against a limit of 20.
        QTest::newRow("bank of 22 bytes") << "张三" << QString(11, u'银') << "甲"
                                          << "开户银行不能超过20个字节（一个汉字算两个）！";
        // Each 𠀀 takes four bytes in GB18030, so six of them make 24 bytes, over the 20-byte limit
        // with only six characters.
        QTest::newRow("bank of six characters outside GBK")
            << "张三" << QString(6, u'x').replace("x", "𠀀") << "甲"
            << "开户银行不能超过20个字节（一个汉字算两个）！";
        // A contact with an empty name refuses the whole save.
        QTest::newRow("contact without a name") << "张三"
                                                << ""
                                                << ""
                                                << "请输入联系人姓名！";
        // save refuses a name held by another party, as add does.
        QTest::newRow("name of another party") << "某供货商"
                                               << ""
                                               << "甲"
                                               << "同名的顾客已经存在，请做一定的区分！";
    }
    void saveRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, bank);
        QFETCH(QString, contactName);
        QFETCH(QString, refusal);
        TestDatabase t;
        // A seeded party row, so the counts below start at one TBuy row.
        t.db()
            .prepare(QStringLiteral(
                "INSERT INTO TBuy (Name, ClientType, UserType) VALUES ('某供货商', 2, 0)"))
            .exec();
        CustomerRecord record;
        record.customer.name = name;
        record.customer.bank = bank;
        record.contacts = {contact(contactName, {})};
        const AddOutcome outcome = CustomerStore(t.db()).save(record);
        QCOMPARE(outcome.refusal, refusal);
        QVERIFY(!outcome.added());
        // Only the seeded row remains and no contact was written, whichever check refused.
        QCOMPARE(t.count(QStringLiteral("TBuy")), qint64(1));
        QCOMPARE(t.count(QStringLiteral("TBuyLinker")), qint64(0));
    }

    // Rare characters count by their GB18030 bytes: "𠀀" four, "䶮" two.
    void rareCharactersAreStoredAndCounted()
    {
        TestDatabase t;
        CustomerStore store(t.db());
        CustomerRecord record;
        record.customer.name = QStringLiteral("王𠀀䶮");
        record.customer.code = QStringLiteral("W𠀀");
        // 4 × 4 + 2 × 2 = 20 bytes, exactly at the bank limit.
        record.customer.bank = QString(4, u'x').replace("x", "𠀀") + QStringLiteral("行甲");
        const AddOutcome outcome = store.save(record);
        QVERIFY2(outcome.added(), qPrintable(outcome.refusal));
        // Characters outside the Basic Multilingual Plane survive storing and loading.
        QCOMPARE(store.load(*outcome.id)->customer.name, QStringLiteral("王𠀀䶮"));
        QCOMPARE(store.load(*outcome.id)->customer.bank, record.customer.bank);
        QCOMPARE(store.idOfName(QStringLiteral("王𠀀䶮")), outcome.id);
    }

    void deleteIsRefusedWhileALoanRefersToTheCustomer()
    {
        TestDatabase t;
        CustomerStore store(t.db());
        CustomerRecord record;
        record.customer.name = QStringLiteral("张三");
        record.contacts = {contact(QStringLiteral("甲"), {})};
        const qint64 id = *store.save(record).id;
        // A loan row in TDKMain refers to the customer through ClientID.
        t.db()
            .prepare(QStringLiteral("INSERT INTO TDKMain (BillID, ClientID) VALUES ('D1', ?)"))
            .bind(1, id)
            .exec();
        QVERIFY(store.hasLoans(id));
        // remove reports Refused instead of throwing and deletes nothing, not even the contacts.
        QCOMPARE(store.remove(id), CustomerStore::DeleteResult::Refused);
        QVERIFY(store.load(id));
        QCOMPARE(t.count(QStringLiteral("TBuyLinker")), qint64(1));
    }

    void deleteTakesTheContactsAlong()
    {
        TestDatabase t;
        CustomerStore store(t.db());
        CustomerRecord gone;
        gone.customer.name = QStringLiteral("张三");
        gone.contacts = {contact(QStringLiteral("甲"), {}), contact(QStringLiteral("乙"), {})};
        const qint64 id = *store.save(gone).id;
        CustomerRecord stays;
        stays.customer.name = QStringLiteral("李四");
        stays.contacts = {contact(QStringLiteral("丙"), {})};
        const qint64 otherId = *store.save(stays).id;

        QVERIFY(!store.hasLoans(id));
        // Deleted means the customer and its contacts are both removed.
        QCOMPARE(store.remove(id), CustomerStore::DeleteResult::Deleted);
        QCOMPARE(store.load(id), std::nullopt);
        // Only the other customer's contact row remains.
        QCOMPARE(t.count(QStringLiteral("TBuyLinker")), qint64(1));
        QCOMPARE(contactNames(*store.load(otherId)), QStringList({"丙|"}));
    }

    void contactDialogRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("idNumber");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("keptIdNumber");
        // An empty identity number is confirmed as a single blank, the value the save test stores
        // and reads back.
        QTest::newRow("empty identity number becomes a blank") << "甲"
                                                               << ""
                                                               << ""
                                                               << " ";
        QTest::newRow("identity number kept") << "甲"
                                              << "3301"
                                              << ""
                                              << "3301";
        // No name gives the refusal, yet confirmedContact still returns the typed values.
        QTest::newRow("no name") << ""
                                 << "3301"
                                 << "请输入联系人姓名！"
                                 << "3301";
        // Only an empty name is refused; blanks are a name as typed.
        QTest::newRow("blank name") << " "
                                    << ""
                                    << ""
                                    << " ";
    }
    void contactDialogRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, idNumber);
        QFETCH(QString, refusal);
        QFETCH(QString, keptIdNumber);
        const Contact typed = contact(name, idNumber);
        // An empty optional means no refusal; value_or turns it into an empty string for the
        // comparison.
        QCOMPARE(contactRefusal(typed).value_or(QString()), refusal);
        QCOMPARE(confirmedContact(typed).idNumber, keptIdNumber);
        QCOMPARE(confirmedContact(typed).name, name);
    }

    void onlyCustomersAreFoundByName()
    {
        TestDatabase t;
        t.db()
            .prepare(QStringLiteral(
                "INSERT INTO TBuy (Name, ClientType, UserType) VALUES ('某供货商', 2, 0)"))
            .exec();
        // idOfName finds only customers, so another party's name gives nothing, even though add
        // and save refuse that same name.
        QCOMPARE(CustomerStore(t.db()).idOfName(QStringLiteral("某供货商")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestCustomerStore)
#include "tst_customerstore.moc"
