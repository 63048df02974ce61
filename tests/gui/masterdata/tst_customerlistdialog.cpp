/*
 * Drives CustomerListDialog in each CustomerListMode against a MasterDataFixture book. Each test
 * seeds customers through CustomerStore, builds the dialog and calls load(), then acts only
 * through child widgets that control<T> looks up by object name. Results are read back from the
 * grid through shownNames, from result() and chosen(), from the messages the fixture's prompter
 * recorded, and from row counts in the book's tables. setEditor swaps in the editor, and its
 * return value tells the list whether a save happened. load() comes before any control is used,
 * and show() comes first wherever visibility is checked.
 */
#include "core/store/customerstore.h"
#include "gui/masterdata/customerlistdialog.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridmodel.h"
#include "masterdatafixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace lend;
using namespace lend::test;

// Registers the enum with the meta-type system so QTest::addColumn and QFETCH can carry
// CustomerListMode values in data rows.
Q_DECLARE_METATYPE(lend::CustomerListMode)

namespace {

// The names the grid shows, in its order.
QStringList shownNames(const CustomerListDialog &list)
{
    const auto *grid = control<DataGrid>(list, "customerGrid");
    const RowSet &rows = grid->model().rows();
    const int name = rows.fieldIndex(QStringLiteral("Name"));
    QStringList names;
    // The loop walks display positions and maps each one through sourceRow into the RowSet, so the
    // result follows the grid's current order and filter rather than the order the rows were
    // loaded in.
    for (int row = 0; row < grid->model().shownRowCount(); ++row)
        names << rows.value(grid->model().sourceRow(row), name).toString();
    return names;
}

// Saves one customer with the given area class and, when contacts is positive, that many numbered
// contacts, then returns the key the store assigned. Tests compare that key with chosen() and with
// the keys handed to the editor, and the contact count feeds the TBuyLinker row checks.
qint64 addCustomer(Database &db, const QString &name, const QString &code, int area,
                   int contacts = 0)
{
    CustomerRecord record;
    record.customer.name = name;
    record.customer.code = code;
    record.customer.areaClass = area;
    for (int i = 0; i < contacts; ++i) {
        Contact contact;
        contact.name = QStringLiteral("联系人%1").arg(i);
        record.contacts << contact;
    }
    return *CustomerStore(db).save(record).id;
}

void selectRow(CustomerListDialog &list, const QString &name)
{
    auto *grid = control<DataGrid>(list, "customerGrid");
    const QStringList names = shownNames(list);
    // indexOf gives -1 for a name the grid does not show, and QVERIFY2 then reports that name.
    const int row = int(names.indexOf(name));
    QVERIFY2(row >= 0, qPrintable(name));
    // setCurrentRow takes a source row, so the display position found above is mapped back first;
    // the display index alone would point at another customer whenever the grid reorders rows.
    grid->setCurrentRow(grid->model().sourceRow(row));
}

} // namespace

class TestCustomerListDialog : public QObject
{
    Q_OBJECT
private slots:
    // maintains is the expected visibility of the add, edit and delete buttons, and picks is that
    // of the pick button. PickForLoan is the one mode expecting both, and it shares the
    // maintenance caption.
    void modes_data()
    {
        QTest::addColumn<CustomerListMode>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("maintains");
        QTest::addColumn<bool>("picks");
        QTest::newRow("maintenance")
            << CustomerListMode::Maintenance << "客户信息管理" << true << false;
        QTest::newRow("main window's picker")
            << CustomerListMode::Pick << "选择受让人信息" << false << true;
        QTest::newRow("loan editor's picker")
            << CustomerListMode::PickForLoan << "客户信息管理" << true << true;
    }
    void modes()
    {
        QFETCH(CustomerListMode, mode);
        QFETCH(QString, caption);
        QFETCH(bool, maintains);
        QFETCH(bool, picks);
        MasterDataFixture f;
        CustomerListDialog list(f.services, mode);
        QVERIFY(list.load());
        // Child widgets report isVisible() false until their window is shown, so the visibility
        // checks below need this call.
        list.show();
        QCOMPARE(list.windowTitle(), caption);
        for (const char *name : {"customerAddButton", "customerEditButton", "customerDeleteButton"})
            QCOMPARE(control<QPushButton>(list, name)->isVisible(), maintains);
        QCOMPARE(control<QPushButton>(list, "customerPickButton")->isVisible(), picks);
        QVERIFY(control<QPushButton>(list, "customerCloseButton")->isVisible());
        QCOMPARE(control<QComboBox>(list, "customerAreaBox")->currentText(),
                 QStringLiteral("全部"));
        QCOMPARE(unnamedControls(list), QStringList());
    }

    void filterBarQueries()
    {
        MasterDataFixture f;
        // The apostrophe and percent sign in the third name check that filter text is matched as
        // plain text.
        addCustomer(f.book.db(), QStringLiteral("张三"), QStringLiteral("ZS"), 0);
        addCustomer(f.book.db(), QStringLiteral("李四"), QStringLiteral("LS"), 1);
        addCustomer(f.book.db(), QStringLiteral("O'Brien 100%"), QStringLiteral("OB"), 1);
        CustomerListDialog list(f.services, CustomerListMode::Maintenance);
        QVERIFY(list.load());
        list.show();
        QCOMPARE(shownNames(list), QStringList({"李四", "O'Brien 100%", "张三"}));

        auto *text = control<QLineEdit>(list, "customerFilterEdit");
        // Of the three names, only O'Brien contains the typed 'B, so the apostrophe reaches the
        // query as text.
        QTest::keyClicks(text, QStringLiteral("'B"));
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(shownNames(list), QStringList({"O'Brien 100%"}));
        QVERIFY(list.isVisible()); // Enter queried; it pressed no button

        // No customer name contains "s", so the row left can only come through another field such
        // as its code LS, matched regardless of case. 张三 (code ZS) is then dropped by area 1,
        // since it was saved with area 0.
        text->setText(QStringLiteral("s"));
        auto *area = control<QComboBox>(list, "customerAreaBox");
        area->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which QComboBox sends only on a user's choice,
        // so the test emits it to run the query a real choice would.
        emit area->activated(1);
        QCOMPARE(shownNames(list), QStringList({"李四"}));
        text->clear();
        // No signal follows this index change, so the query button runs the search; with the text
        // cleared, area index 3 lets all three customers through.
        area->setCurrentIndex(3);
        QTest::mouseClick(control<QPushButton>(list, "customerQueryButton"), Qt::LeftButton);
        QCOMPARE(shownNames(list).size(), 3);
        // None of the queries may raise a prompt.
        QCOMPARE(f.prompter.texts(), QStringList());
    }

    // Each row names one way of picking. Enter on the grid is tried in PickForLoan mode, so
    // picking is checked there too.
    void pickGivesTheCurrentCustomer_data()
    {
        QTest::addColumn<CustomerListMode>("mode");
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << CustomerListMode::Pick << "button";
        QTest::newRow("double-click") << CustomerListMode::Pick << "double-click";
        QTest::newRow("Enter on the grid") << CustomerListMode::PickForLoan << "enter";
    }
    void pickGivesTheCurrentCustomer()
    {
        QFETCH(CustomerListMode, mode);
        QFETCH(QString, how);
        MasterDataFixture f;
        addCustomer(f.book.db(), QStringLiteral("张三"), QStringLiteral("ZS"), 0);
        const qint64 id = addCustomer(f.book.db(), QStringLiteral("李四"), QStringLiteral("LS"), 0);
        CustomerListDialog list(f.services, mode);
        QVERIFY(list.load());
        list.show();
        selectRow(list, QStringLiteral("李四"));
        auto *grid = control<DataGrid>(list, "customerGrid");
        if (how == QLatin1String("button"))
            QTest::mouseClick(control<QPushButton>(list, "customerPickButton"), Qt::LeftButton);
        else if (how == QLatin1String("enter"))
            QTest::keyClick(grid->view(), Qt::Key_Return);
        else
            emit grid->rowDoubleClicked(grid->currentRow());
        // A pick accepts the dialog, and chosen() carries the key and name of the selected
        // customer.
        QCOMPARE(list.result(), int(QDialog::Accepted));
        QCOMPARE(list.chosen(),
                 std::optional<ChosenParty>(ChosenParty{id, QStringLiteral("李四")}));
    }

    void closingPicksNothing()
    {
        MasterDataFixture f;
        addCustomer(f.book.db(), QStringLiteral("张三"), QStringLiteral("ZS"), 0);
        CustomerListDialog list(f.services, CustomerListMode::Pick);
        QVERIFY(list.load());
        list.show();
        // Escape closes the dialog without a pick, so chosen() stays empty.
        QTest::keyClick(&list, Qt::Key_Escape);
        QVERIFY(!list.isVisible());
        QCOMPARE(list.chosen(), std::nullopt);
    }

    // In maintenance the editor opens: on the current row for "修改(&E)" or a double-click,
    // on -1 for "新增(&A)". A save shows the whole list again; the filter keeps its text.
    void editorOpensAndSavesReload()
    {
        MasterDataFixture f;
        const qint64 id = addCustomer(f.book.db(), QStringLiteral("张三"), QStringLiteral("ZS"), 0);
        addCustomer(f.book.db(), QStringLiteral("李四"), QStringLiteral("LS"), 0);
        CustomerListDialog list(f.services, CustomerListMode::Maintenance);
        QList<qint64> opened;
        // The stub editor records every key it gets and reports a save only for a new customer
        // (key below zero), which it imitates by storing 王五 itself.
        list.setEditor([&](qint64 key) {
            opened << key;
            if (key < 0)
                addCustomer(f.book.db(), QStringLiteral("王五"), QStringLiteral("WW"), 0);
            return key < 0;
        });
        QVERIFY(list.load());
        list.show();
        auto *text = control<QLineEdit>(list, "customerFilterEdit");
        text->setText(QStringLiteral("张"));
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(shownNames(list), QStringList({"张三"}));

        // Edit and the double-click both open the current row. The stub returns false, so the list
        // keeps its filtered single row.
        QTest::mouseClick(control<QPushButton>(list, "customerEditButton"), Qt::LeftButton);
        auto *grid = control<DataGrid>(list, "customerGrid");
        emit grid->rowDoubleClicked(grid->currentRow());
        QCOMPARE(shownNames(list), QStringList({"张三"})); // not saved: no reload
        QTest::mouseClick(control<QPushButton>(list, "customerAddButton"), Qt::LeftButton);
        // Keys arrive in click order: the current row's id twice, then -1 for the add.
        QCOMPARE(opened, QList<qint64>({id, id, -1}));
        QCOMPARE(shownNames(list), QStringList({"李四", "王五", "张三"}));
        QCOMPARE(text->text(), QStringLiteral("张"));
        QVERIFY(list.isVisible());
    }

    void emptyListMessages()
    {
        MasterDataFixture f;
        CustomerListDialog list(f.services, CustomerListMode::Maintenance);
        int opened = 0;
        // The stub counts its calls. With no rows, the edit and delete buttons must only show a
        // message and never reach it.
        list.setEditor([&](qint64) { return ++opened > 0; });
        QVERIFY(list.load());
        // No show() is needed here, since the messages go through the fixture's prompter.
        QTest::mouseClick(control<QPushButton>(list, "customerEditButton"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(list, "customerDeleteButton"), Qt::LeftButton);
        QCOMPARE(opened, 0);
        QCOMPARE(f.prompter.texts(), QStringList({"没有资料可查看/修改！", "没有可删除的信息！"}));
    }

    void deleteRefusedWhileALoanRefersToTheCustomer()
    {
        MasterDataFixture f;
        const qint64 id =
            addCustomer(f.book.db(), QStringLiteral("张三"), QStringLiteral("ZS"), 0, 1);
        // A TDKMain row whose ClientID is the customer's key is enough to make the delete refuse.
        f.book.db()
            .prepare(QStringLiteral("INSERT INTO TDKMain (BillID, ClientID) VALUES ('D1', ?)"))
            .bind(1, id)
            .exec();
        CustomerListDialog list(f.services, CustomerListMode::Maintenance);
        QVERIFY(list.load());
        // The test selects no row; with a single customer, the refusal shows that the check ran
        // against it.
        QTest::mouseClick(control<QPushButton>(list, "customerDeleteButton"), Qt::LeftButton);
        QCOMPARE(f.prompter.texts(), QStringList({"选定顾客资料已经在合同信息中使用，不能删除！"}));
        QCOMPARE(shownNames(list), QStringList({"张三"}));
        // The customer's one contact row survives along with it.
        QCOMPARE(f.book.count(QStringLiteral("TBuyLinker")), qint64(1));
    }

    void deleteAsksThenRemovesCustomerAndContacts_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps it") << false;
        QTest::newRow("Yes deletes") << true;
    }
    void deleteAsksThenRemovesCustomerAndContacts()
    {
        QFETCH(bool, yes);
        MasterDataFixture f;
        // Two contacts here and one on 李四 make three TBuyLinker rows. A confirmed delete leaves
        // one customer and 李四's single contact, so the contacts go with their customer.
        addCustomer(f.book.db(), QStringLiteral("O'Brien"), QStringLiteral("OB"), 0, 2);
        addCustomer(f.book.db(), QStringLiteral("李四"), QStringLiteral("LS"), 0, 1);
        // PickForLoan is used because that mode also shows the delete button.
        CustomerListDialog list(f.services, CustomerListMode::PickForLoan);
        QVERIFY(list.load());
        selectRow(list, QStringLiteral("O'Brien"));
        // The scripted answer must be queued before the click that asks the question.
        f.prompter.answerQuestion(yes);
        QTest::mouseClick(control<QPushButton>(list, "customerDeleteButton"), Qt::LeftButton);
        QCOMPARE(f.prompter.texts(), QStringList({"您确认删除选定信息[O'Brien]吗？"}));
        QCOMPARE(f.prompter.shown().first().kind, ScriptedPrompter::Kind::Question);
        QCOMPARE(shownNames(list), yes ? QStringList({"李四"}) : QStringList({"李四", "O'Brien"}));
        QCOMPARE(f.book.count(QStringLiteral("TBuy")), yes ? qint64(1) : qint64(2));
        QCOMPARE(f.book.count(QStringLiteral("TBuyLinker")), yes ? qint64(1) : qint64(3));
    }

    void unreadableBookIsReported()
    {
        MasterDataFixture f;
        f.book.db().prepare(QStringLiteral("DROP TABLE TBuy")).exec();
        CustomerListDialog list(f.services, CustomerListMode::Maintenance);
        // With TBuy gone, load() fails, reports one message and leaves the grid empty.
        QVERIFY(!list.load());
        QCOMPARE(f.prompter.texts(), QStringList({"读取数据发生错误！"}));
        QCOMPARE(shownNames(list), QStringList());
    }
};

// QTEST_MAIN supplies main() with an application object and runs every private slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCustomerListDialog)
#include "tst_customerlistdialog.moc"
