/*
 * Drives CustomerEditDialog and ContactDialog through their object-named controls on a
 * MasterDataFixture database. Editor replaces the region picker and the contact dialog with
 * scripted callbacks that it counts and records. Each test loads a new customer (id -1) or a
 * stored one, types and clicks by control name, then checks saved(), the prompter's texts, and the
 * rows read back through CustomerStore or a direct TBuyLinker query. Further cases cover refused
 * and failed saves, line-edit limits counted in GBK/GB18030 bytes, Enter moving focus, and the
 * contact dialog's own checks.
 */
#include "core/common/gbk.h"
#include "core/common/pinyin.h"
#include "core/store/customerstore.h"
#include "gui/masterdata/contactdialog.h"
#include "gui/masterdata/customereditdialog.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridmodel.h"
#include "masterdatafixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace lend;
using namespace lend::test;

namespace {

// The editor with scripted region picks and contact dialogs: each call takes the next answer.
struct Editor
{
    // The region callback counts calls and returns the current region. The contact callback
    // records what it was opened on and returns the next scripted contact, or nullopt (like a
    // cancel) when none are left. dialog is the last member, so the fields these lambdas use are
    // built before it and destroyed after it.
    explicit Editor(MasterDataFixture &f)
        : dialog(f.services, {[this] {
        ++regionCalls;
        return region;
                              },
                              [this](const Contact &initial) -> std::optional<Contact> {
                                  initials << initial;
                                  if (contacts.isEmpty())
                                      return std::nullopt;
                                  return contacts.takeFirst();
                              }})
    {
    }
    // control() aborts the test with qFatal when no child has the name, so a renamed control fails
    // loudly.
    QLineEdit *edit(const char *name) { return control<QLineEdit>(dialog, name); }
    void click(const char *name)
    {
        QTest::mouseClick(control<QPushButton>(dialog, name), Qt::LeftButton);
    }
    QStringList contactNames()
    {
        const auto *grid = control<DataGrid>(dialog, "contactGrid");
        // Reads the shown rows by the Name field's index, so column order does not matter.
        const int name = grid->model().rows().fieldIndex(QStringLiteral("Name"));
        QStringList names;
        for (int row = 0; row < grid->model().shownRowCount(); ++row)
            names << grid->model().rows().value(row, name).toString();
        return names;
    }

    QString region;
    int regionCalls = 0;
    QList<Contact> contacts; // the answers of the contact dialog
    QList<Contact> initials; // what it was opened on
    CustomerEditDialog dialog;
};

// Fills only name and duty; every other Contact field keeps its default.
Contact named(const QString &name, const QString &duty = {})
{
    Contact c;
    c.name = name;
    c.duty = duty;
    return c;
}

// Rows are ordered by ID, so they come back in insertion order as Name|Duty|SFCode, e.g. "甲|经理|".
QStringList storedContacts(Database &db, qint64 customer)
{
    Statement st = db.prepare(
        QStringLiteral("SELECT Name, Duty, SFCode FROM TBuyLinker WHERE MainID = ? ORDER BY ID"));
    st.bind(1, customer);
    QStringList rows;
    while (st.step())
        rows << st.text(0) + u'|' + st.text(1) + u'|' + st.text(2);
    return rows;
}

} // namespace

class TestCustomerEditDialog : public QObject
{
    Q_OBJECT
private slots:
    // A new customer and its contacts are written in one confirm, with no prompt shown.
    void newCustomerWithContactsSavedTogether()
    {
        MasterDataFixture f;
        Editor e(f);
        QVERIFY(e.dialog.load(-1));
        e.dialog.show();
        QCOMPARE(e.dialog.windowTitle(), QStringLiteral("新增客户信息"));
        QCOMPARE(unnamedControls(e.dialog), QStringList());
        // Typed one character at a time, the three Chinese characters give three pinyin initials
        // and the ASCII tail "abc" is kept, giving "LXLabc".
        typeText(e.edit("customerNameEdit"), QStringLiteral("李小龙abc"));
        QCOMPARE(e.edit("customerCodeEdit")->text(), QStringLiteral("LXLabc"));

        auto *area = control<QComboBox>(e.dialog, "customerAreaClassBox");
        auto *regionButton = control<QPushButton>(e.dialog, "customerRegionButton");
        // The region button stays disabled until area class 1 is chosen.
        QVERIFY(!regionButton->isEnabled());
        area->setCurrentIndex(1);
        QVERIFY(regionButton->isEnabled());
        // The picked region, backslash separators included, is copied into the city field
        // unchanged.
        e.region = QStringLiteral("广东省\\东莞市\\");
        e.click("customerRegionButton");
        QCOMPARE(e.edit("customerCityEdit")->text(), QStringLiteral("广东省\\东莞市\\"));

        // The answers go through confirmedContact, as the real contact dialog returns them.
        e.contacts = {confirmedContact(named(QStringLiteral("王会计"), QStringLiteral("会计"))),
                      confirmedContact(named(QStringLiteral("李出纳")))};
        e.click("contactAddButton");
        e.click("contactAddButton");
        QCOMPARE(e.contactNames(), QStringList({"王会计", "李出纳"}));
        // Both adds open the contact dialog on a default Contact.
        QCOMPARE(e.initials, QList<Contact>({Contact(), Contact()}));

        e.click("customerConfirmButton");
        QVERIFY(e.dialog.saved());
        QCOMPARE(e.dialog.result(), int(QDialog::Accepted));
        const std::optional<qint64> id =
            CustomerStore(f.book.db()).idOfName(QStringLiteral("李小龙abc"));
        QVERIFY(id);
        const Customer stored = CustomerStore(f.book.db()).load(*id)->customer;
        QCOMPARE(stored.code, QStringLiteral("LXLabc"));
        QCOMPARE(stored.areaClass, 1);
        QCOMPARE(stored.city, QStringLiteral("广东省\\东莞市\\"));
        // Contacts that passed through confirmedContact are stored with a single space as the
        // third field.
        QCOMPARE(storedContacts(f.book.db(), *id), QStringList({"王会计|会计| ", "李出纳|| "}));
        QCOMPARE(f.prompter.texts(), QStringList());
    }

    // Of the three area classes, only index 1 allows picking a region.
    void regionPickerOnlyForOtherProvinces_data()
    {
        QTest::addColumn<int>("areaClass");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("本省市") << 0 << false;
        QTest::newRow("其他省市") << 1 << true;
        QTest::newRow("境外") << 2 << false;
    }
    void regionPickerOnlyForOtherProvinces()
    {
        QFETCH(int, areaClass);
        QFETCH(bool, enabled);
        MasterDataFixture f;
        Editor e(f);
        QVERIFY(e.dialog.load(-1));
        e.dialog.show();
        e.edit("customerCityEdit")->setText(QStringLiteral("杭州"));
        control<QComboBox>(e.dialog, "customerAreaClassBox")->setCurrentIndex(areaClass);
        QCOMPARE(control<QPushButton>(e.dialog, "customerRegionButton")->isEnabled(), enabled);
        e.region = QStringLiteral("浙江省");
        // Double-clicking the city field opens the picker only when the button is enabled.
        QTest::mouseDClick(e.edit("customerCityEdit"), Qt::LeftButton);
        QCOMPARE(e.regionCalls, enabled ? 1 : 0);
        QCOMPARE(e.edit("customerCityEdit")->text(),
                 enabled ? QStringLiteral("浙江省") : QStringLiteral("杭州"));
        // Nothing picked leaves the field as it was.
        e.region.clear();
        QTest::mouseDClick(e.edit("customerCityEdit"), Qt::LeftButton);
        QCOMPARE(e.edit("customerCityEdit")->text(),
                 enabled ? QStringLiteral("浙江省") : QStringLiteral("杭州"));
    }

    void existingCustomerLoadsAndCancelWritesNothing()
    {
        MasterDataFixture f;
        CustomerRecord record;
        record.customer.name = QStringLiteral("张三");
        record.customer.code = QStringLiteral("OLD");
        record.customer.areaClass = 1;
        record.customer.sex = 2;
        record.customer.remark = QStringLiteral("老客户");
        record.contacts = {named(QStringLiteral("甲")), named(QStringLiteral("乙"))};
        // save() returns an optional id, which is dereferenced here as the save is expected to
        // succeed.
        const qint64 id = *CustomerStore(f.book.db()).save(record).id;

        Editor e(f);
        QVERIFY(e.dialog.load(id));
        e.dialog.show();
        QCOMPARE(e.dialog.windowTitle(), QStringLiteral("查看/修改客户信息"));
        // Filling the fields makes the code follow the name, as typing would.
        QCOMPARE(e.edit("customerCodeEdit")->text(), QStringLiteral("ZS"));
        QCOMPARE(e.edit("customerRemarkEdit")->text(), QStringLiteral("老客户"));
        // The stored sex value 2 shows as this entry.
        QCOMPARE(control<QComboBox>(e.dialog, "customerSexBox")->currentText(),
                 QStringLiteral("组织"));
        // A loaded area class of 1 enables the region button at once.
        QVERIFY(control<QPushButton>(e.dialog, "customerRegionButton")->isEnabled());
        QCOMPARE(e.contactNames(), QStringList({"甲", "乙"}));

        e.contacts = {named(QStringLiteral("甲改"))};
        // Edit opens on the current row, which is the first contact after loading.
        e.click("contactEditButton");
        QCOMPARE(e.initials.first().name, QStringLiteral("甲"));
        // Delete removes the current row, the just-edited contact, leaving the second one before
        // the add.
        e.click("contactDeleteButton");
        e.contacts = {named(QStringLiteral("丙"))};
        e.click("contactAddButton");
        QCOMPARE(e.contactNames(), QStringList({"乙", "丙"}));
        e.edit("customerNameEdit")->setText(QStringLiteral("张三丰"));
        // Cancel discards every change: contacts and name stay as stored.
        e.click("customerCancelButton");
        QVERIFY(!e.dialog.saved());
        // Contacts saved straight from named() keep an empty third field.
        QCOMPARE(storedContacts(f.book.db(), id), QStringList({"甲||", "乙||"}));
        QCOMPARE(CustomerStore(f.book.db()).load(id)->customer.name, QStringLiteral("张三"));
    }

    void editedContactsSaved()
    {
        MasterDataFixture f;
        CustomerRecord record;
        record.customer.name = QStringLiteral("张三");
        record.contacts = {named(QStringLiteral("甲")), named(QStringLiteral("乙"))};
        const qint64 id = *CustomerStore(f.book.db()).save(record).id;
        Editor e(f);
        QVERIFY(e.dialog.load(id));
        e.contacts = {named(QStringLiteral("甲"), QStringLiteral("经理"))};
        e.click("contactEditButton");
        // Selecting row 1 makes delete remove the second contact, so only the edited one remains.
        control<DataGrid>(e.dialog, "contactGrid")->setCurrentRow(1);
        e.click("contactDeleteButton");
        e.click("customerConfirmButton");
        QVERIFY(e.dialog.saved());
        QCOMPARE(storedContacts(f.book.db(), id), QStringList({"甲|经理|"}));
    }

    void refusedSavesKeepTheDialog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // A name made only of spaces counts as empty.
        QTest::newRow("blank name") << "   "
                                    << "客户名称不能为空！";
        QTest::newRow("name of another customer") << "李四"
                                                  << "同名的顾客已经存在，请做一定的区分！";
    }
    void refusedSavesKeepTheDialog()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        MasterDataFixture f;
        CustomerRecord other;
        other.customer.name = QStringLiteral("李四");
        CustomerStore(f.book.db()).save(other);
        Editor e(f);
        QVERIFY(e.dialog.load(-1));
        e.dialog.show();
        // The focus starts in the telephone field, so the check below shows that the refusal moved
        // it to the name field.
        e.edit("customerTelEdit")->setFocus();
        e.edit("customerNameEdit")->setText(name);
        e.edit("customerTelEdit")->setText(QStringLiteral("0571-1"));
        e.click("customerConfirmButton");
        QCOMPARE(f.prompter.texts(), QStringList({message}));
        QVERIFY(!e.dialog.saved());
        QVERIFY(e.dialog.isVisible());
        QCOMPARE(e.edit("customerTelEdit")->text(), QStringLiteral("0571-1"));
        QCOMPARE(e.dialog.focusWidget(), e.edit("customerNameEdit"));
        // Only the existing customer's row is in TBuy: the refused save wrote nothing.
        QCOMPARE(f.book.count(QStringLiteral("TBuy")), qint64(1));
    }

    void failedSaveWritesNothingAndKeepsTheValues()
    {
        MasterDataFixture f;
        // The trigger aborts every contact insert, so the customer row written just before must be
        // rolled back with it.
        f.book.db()
            .prepare(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TBuyLinker "
                                    "BEGIN SELECT RAISE(ABORT, 'gone'); END"))
            .exec();
        Editor e(f);
        QVERIFY(e.dialog.load(-1));
        e.dialog.show();
        e.edit("customerNameEdit")->setText(QStringLiteral("张三"));
        e.contacts = {named(QStringLiteral("甲"))};
        e.click("contactAddButton");
        e.click("customerConfirmButton");
        QCOMPARE(f.prompter.texts(),
                 QStringList({"保存数据发生错误，可能与服务器的连接已经断开！"}));
        QVERIFY(e.dialog.isVisible());
        QCOMPARE(e.edit("customerNameEdit")->text(), QStringLiteral("张三"));
        QCOMPARE(e.contactNames(), QStringList({"甲"}));
        // No TBuy row proves that the customer and its contacts are saved in one transaction.
        QCOMPARE(f.book.count(QStringLiteral("TBuy")), qint64(0));
    }

    // Typing stops at the limit in GBK bytes; a paste past it is refused whole.
    void inputLimitsCountBytes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Each Chinese character takes 2 GBK bytes, so 75 kept characters means a 150-byte name
        // limit; the address keeps 100 one-byte letters and the bank 10 characters, or 20 bytes.
        QTest::newRow("name: 75 of 80 Chinese characters")
            << "customerNameEdit" << QString(80, u'张') << QString(75, u'张');
        QTest::newRow("address: 100 letters")
            << "customerAddressEdit" << QString(120, u'a') << QString(100, u'a');
        QTest::newRow("bank: 10 Chinese characters")
            << "customerBankEdit" << QString(12, u'银') << QString(10, u'银');
        // Remark has no limit, so all 200 characters are kept.
        QTest::newRow("remark has no limit")
            << "customerRemarkEdit" << QString(200, u'备') << QString(200, u'备');
    }
    void inputLimitsCountBytes()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        MasterDataFixture f;
        Editor e(f);
        QVERIFY(e.dialog.load(-1));
        e.dialog.show();
        QLineEdit *edit = e.edit(field.toLatin1().constData());
        typeText(edit, typed);
        QCOMPARE(edit->text(), kept);
    }

    void rareCharactersCountTheirBytes()
    {
        MasterDataFixture f;
        Editor e(f);
        QVERIFY(e.dialog.load(-1));
        e.dialog.show();
        QLineEdit *bank = e.edit("customerBankEdit");
        const QString four = QStringLiteral("𠀀");
        // The four-byte character four times plus one two-byte character: 4×4+2 = 18 bytes.
        bank->insert(four + four + four + four + QStringLiteral("行")); // 18 bytes
        QCOMPARE(gb18030ByteLength(bank->text()), 18);
        // 18+4 = 22 exceeds the bank field's 20 bytes, so the whole insert is refused, not cut.
        bank->insert(four); // 22 bytes: refused
        QCOMPARE(bank->text(), four + four + four + four + QStringLiteral("行"));
        // 18+2 = 20 exactly meets the limit and is accepted.
        bank->insert(QStringLiteral("甲")); // 20 bytes
        QCOMPARE(gb18030ByteLength(bank->text()), 20);
        e.edit("customerNameEdit")->setText(QStringLiteral("王𠀀䶮"));
        // The code follows the name through pinyinInitials for rare characters as well.
        QCOMPARE(e.edit("customerCodeEdit")->text(), pinyinInitials(QStringLiteral("王𠀀䶮")));
        e.click("customerConfirmButton");
        QVERIFY(e.dialog.saved());
        QCOMPARE(CustomerStore(f.book.db()).idOfName(QStringLiteral("王𠀀䶮")).has_value(), true);
    }

    // Return moves the focus to the next field in tab order and neither accepts nor saves the
    // dialog.
    void enterMovesToTheNextField()
    {
        MasterDataFixture f;
        Editor e(f);
        QVERIFY(e.dialog.load(-1));
        e.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&e.dialog));
        e.edit("customerNameEdit")->setFocus();
        QTest::keyClick(e.edit("customerNameEdit"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), e.edit("customerCodeEdit"));
        QTest::keyClick(e.edit("customerCodeEdit"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), e.edit("customerShortNameEdit"));
        QTest::keyClick(e.edit("customerShortNameEdit"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), control<QComboBox>(e.dialog, "customerAreaClassBox"));
        QVERIFY(e.dialog.isVisible());
        QVERIFY(!e.dialog.saved());
    }

    // Confirming with no name shows a message, keeps the dialog open and leaves confirmed() empty.
    void contactDialogNeedsAName()
    {
        MasterDataFixture f;
        ContactDialog dialog(f.services);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("新增/修改联系人信息"));
        QCOMPARE(unnamedControls(dialog), QStringList());
        QTest::mouseClick(control<QPushButton>(dialog, "contactConfirmButton"), Qt::LeftButton);
        QCOMPARE(f.prompter.texts(), QStringList({"请输入联系人姓名！"}));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.confirmed(), std::nullopt);
        control<QLineEdit>(dialog, "contactNameEdit")->setText(QStringLiteral("王会计"));
        control<QLineEdit>(dialog, "contactMobileEdit")->setText(QStringLiteral("139"));
        QTest::mouseClick(control<QPushButton>(dialog, "contactConfirmButton"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.confirmed());
        QCOMPARE(dialog.confirmed()->name, QStringLiteral("王会计"));
        QCOMPARE(dialog.confirmed()->mobile, QStringLiteral("139"));
        // A blank ID number comes back as a single space, not as an empty string.
        QCOMPARE(dialog.confirmed()->idNumber, QStringLiteral(" "));
    }

    // A contact loaded with setContact comes back whole, its id and ID number included, with only
    // the edited fax changed.
    void contactDialogEditsAContact()
    {
        MasterDataFixture f;
        ContactDialog dialog(f.services);
        Contact stored = named(QStringLiteral("甲"), QStringLiteral("经理"));
        stored.id = 7;
        stored.idNumber = QStringLiteral("3301");
        dialog.setContact(stored);
        dialog.show();
        QCOMPARE(control<QLineEdit>(dialog, "contactDutyEdit")->text(), QStringLiteral("经理"));
        control<QLineEdit>(dialog, "contactFaxEdit")->setText(QStringLiteral("0571"));
        QTest::mouseClick(control<QPushButton>(dialog, "contactConfirmButton"), Qt::LeftButton);
        Contact expected = stored;
        expected.fax = QStringLiteral("0571");
        QCOMPARE(dialog.confirmed(), std::optional<Contact>(expected));
    }
};

QTEST_MAIN(TestCustomerEditDialog)
#include "tst_customereditdialog.moc"
