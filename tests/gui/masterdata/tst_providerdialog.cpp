/*
 * Exercises ProviderDialog, where a class tree chooses which providers the grid lists, together
 * with ClassPickerDialog. fillBook seeds two root classes, two children under the first root, and
 * three providers. Window wraps the dialog and stands in for its two collaborators: an editor
 * callback that records each "typeCode/id" it is asked to open and returns the saves flag, and a
 * class-picker callback that returns classToPick. Tests drive the tree through clickNode and the
 * buttons through click, then check the tree text, the grid names, the prompter messages and the
 * stores' contents.
 */
#include "core/store/providerclassstore.h"
#include "core/store/providerstore.h"
#include "gui/masterdata/classpickerdialog.h"
#include "gui/masterdata/providerdialog.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridmodel.h"
#include "masterdatafixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

using namespace lend;
using namespace lend::test;

namespace {

// Stores a provider built by newProvider for the class code cls, which may be empty for no class,
// and returns its new key.
qint64 addProvider(Database &db, const QString &name, const QString &code, const QString &cls)
{
    Provider p = newProvider(cls);
    p.name = name;
    p.code = code;
    return *ProviderStore(db).save(p).id;
}

// Classes 0001 甲 (children 00010001 甲一, 00010002 甲二), 0002 乙; providers in 0001, 00010001
// and in no class.
void fillBook(Database &db)
{
    ProviderClassStore classes(db);
    classes.addRoot(QStringLiteral("甲"));
    classes.addChild(QStringLiteral("0001"), QStringLiteral("甲一"));
    classes.addChild(QStringLiteral("0001"), QStringLiteral("甲二"));
    classes.addRoot(QStringLiteral("乙"));
    addProvider(db, QStringLiteral("根资金"), QStringLiteral("GZJ"), QStringLiteral("0001"));
    addProvider(db, QStringLiteral("子资金"), QStringLiteral("ZZJ"), QStringLiteral("00010001"));
    // The classless provider is listed under the all node but never under a class.
    addProvider(db, QStringLiteral("散户"), QStringLiteral("SH"), QString());
}

// The tree's nodes as "text" lines, children indented.
QStringList treeLines(const QTreeWidget *tree)
{
    QStringList lines;
    // Only top-level items and their direct children are listed; deeper nodes would not appear.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = tree->topLevelItem(i);
        lines << top->text(0);
        for (int c = 0; c < top->childCount(); ++c)
            lines << QStringLiteral("  ") + top->child(c)->text(0);
    }
    return lines;
}

QTreeWidgetItem *node(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found =
        tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    // qFatal ends the whole test run, not just the current test, when a text matches no node or
    // more than one.
    if (found.size() != 1)
        qFatal("no single node");
    return found.first();
}

QStringList shownNames(const ProviderDialog &window)
{
    const auto *grid = control<DataGrid>(window, "providerGrid");
    // Providers carry their name in the ClientName field. As in the customer test, rows are read
    // in display order and mapped through sourceRow.
    const int name = grid->model().rows().fieldIndex(QStringLiteral("ClientName"));
    QStringList names;
    for (int row = 0; row < grid->model().shownRowCount(); ++row)
        names << grid->model().rows().value(grid->model().sourceRow(row), name).toString();
    return names;
}

struct Window
{
    // The lambdas capture this and use edits, saves and classToPick. These members are declared
    // before dialog, so they are built before it and destroyed after it. The editor callback's
    // return value is the saved flag the dialog receives.
    Window(MasterDataFixture &f, bool picking = false)
        : dialog(f.services, picking,
                 {[this](const QString &typeCode, qint64 id) {
        edits << typeCode + u'/' + QString::number(id);
        return saves;
                  },
                  [this] { return classToPick; }})
    {
    }
    QTreeWidget *tree() { return control<QTreeWidget>(dialog, "providerClassTree"); }
    void clickNode(const QString &text)
    {
        QTreeWidgetItem *item = node(tree(), text);
        tree()->setCurrentItem(item);
        // setCurrentItem alone does not emit itemClicked, so the click signal is emitted by hand
        // to give the dialog the trigger a mouse click would.
        emit tree()->itemClicked(item, 0);
    }
    void click(const char *name)
    {
        QTest::mouseClick(control<QPushButton>(dialog, name), Qt::LeftButton);
    }

    QStringList edits;
    bool saves = false;
    std::optional<ProviderClass> classToPick;
    ProviderDialog dialog;
};

} // namespace

class TestProviderDialog : public QObject
{
    Q_OBJECT
private slots:
    void treeAndListsByClass()
    {
        MasterDataFixture f;
        fillBook(f.book.db());
        Window w(f);
        QVERIFY(w.dialog.load());
        w.dialog.show();
        QCOMPARE(w.dialog.windowTitle(), QStringLiteral("拆借人档案维护"));
        QCOMPARE(unnamedControls(w.dialog), QStringList());
        // The all node heads the tree above the roots, and the grid starts with every provider,
        // the classless one included.
        QCOMPARE(treeLines(w.tree()), QStringList({"全部", "甲", "  甲一", "  甲二", "乙"}));
        QCOMPARE(shownNames(w.dialog), QStringList({"根资金", "散户", "子资金"}));
        // Adding needs a class, so the add button starts disabled. The pick button stays hidden
        // unless picking was asked for.
        QVERIFY(!control<QPushButton>(w.dialog, "providerAddButton")->isEnabled());
        QVERIFY(!control<QPushButton>(w.dialog, "providerPickButton")->isVisible());
        // A root lists its own providers only.
        w.clickNode(QStringLiteral("甲"));
        QCOMPARE(shownNames(w.dialog), QStringList({"根资金"}));
        QVERIFY(control<QPushButton>(w.dialog, "providerAddButton")->isEnabled());
        w.clickNode(QStringLiteral("甲一"));
        QCOMPARE(shownNames(w.dialog), QStringList({"子资金"}));
        w.clickNode(QStringLiteral("全部"));
        auto *filter = control<QLineEdit>(w.dialog, "providerFilterEdit");
        // "zj" occurs only in the codes GZJ and ZZJ, in the other case, so the filter matches
        // codes regardless of case and 散户 (SH) drops out.
        filter->setText(QStringLiteral("zj"));
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(shownNames(w.dialog), QStringList({"根资金", "子资金"}));
        QVERIFY(w.dialog.isVisible());
        QCOMPARE(f.prompter.texts(), QStringList());
    }

    void classesAddedWithTheirCodes()
    {
        MasterDataFixture f;
        Window w(f);
        QVERIFY(w.dialog.load());
        // Each answerText queues the reply for the next input prompt, and the three root adds use
        // them in order.
        f.prompter.answerText(QStringLiteral("银行"));
        w.click("classAddRootButton");
        // The 20-character name is stored cut to 15 characters, as both the tree and the store
        // show below.
        f.prompter.answerText(QString(20, u'类'));
        w.click("classAddRootButton");
        f.prompter.answerText(QString()); // an empty answer adds nothing
        w.click("classAddRootButton");
        w.clickNode(QStringLiteral("银行"));
        f.prompter.answerText(QStringLiteral("工行"));
        w.click("classAddChildButton");
        // The empty answer added no root, so the second root got code 0002 and the child of 0001
        // got 00010001.
        QCOMPARE(treeLines(w.tree()), QStringList({"全部", "银行", "  工行", QString(15, u'类')}));
        // The first prompt is an input whose two strings are the same text and whose starting
        // value is empty.
        QCOMPARE(f.prompter.shown().first(),
                 (ScriptedPrompter::Shown{ScriptedPrompter::Kind::Input, "输入供应商主分类名称",
                                          "输入供应商主分类名称", ""}));
        QCOMPARE(f.prompter.shown().last().text, QStringLiteral("输入供应商二级分类名称"));
        QCOMPARE(ProviderClassStore(f.book.db()).find(QStringLiteral("00010001"))->typeName,
                 QStringLiteral("工行"));
        QCOMPARE(ProviderClassStore(f.book.db()).find(QStringLiteral("0002"))->typeName,
                 QString(15, u'类'));
    }

    void childOfAChildIsRefused()
    {
        MasterDataFixture f;
        fillBook(f.book.db());
        Window w(f);
        QVERIFY(w.dialog.load());
        // 甲一 is itself a child, so adding under it is refused with a message.
        w.clickNode(QStringLiteral("甲一"));
        w.click("classAddChildButton");
        QCOMPARE(f.prompter.texts(), QStringList({"选择根分类再添加下级"}));
        // "全部" is no class: the class buttons do nothing on it.
        w.clickNode(QStringLiteral("全部"));
        w.click("classAddChildButton");
        w.click("classRenameButton");
        w.click("classDeleteButton");
        // Only that first message was raised. The all node ignores all three class buttons without
        // a word, and no class was added or removed.
        QCOMPARE(f.prompter.texts().size(), 1);
        QCOMPARE(ProviderClassStore(f.book.db()).classes().size(), 4);
    }

    void renameKeepsTheCode()
    {
        MasterDataFixture f;
        fillBook(f.book.db());
        Window w(f);
        QVERIFY(w.dialog.load());
        w.clickNode(QStringLiteral("乙"));
        f.prompter.answerText(QStringLiteral("乙'类"));
        w.click("classRenameButton");
        // The rename prompt starts from the current name. The stored class keeps code 0002 and
        // takes the new name, apostrophe included.
        QCOMPARE(f.prompter.shown().first().start, QStringLiteral("乙"));
        QCOMPARE(node(w.tree(), QStringLiteral("乙'类"))->text(0), QStringLiteral("乙'类"));
        QCOMPARE(ProviderClassStore(f.book.db()).find(QStringLiteral("0002"))->typeName,
                 QStringLiteral("乙'类"));
    }

    void classDeleteGuards_data()
    {
        // clicked is the node to delete, filter is the text left in the filter edit, texts holds
        // the expected messages, and deleted says whether the class goes.
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("deleted");
        // 甲 also holds 根资金, yet the child-class message is the one shown, so the child check comes
        // before the provider check.
        QTest::newRow("with child classes")
            << "甲"
            << "" << QStringList{"指定分类下有子分类，不能直接删除！请先删除子分类！"} << false;
        QTest::newRow("with providers")
            << "甲一"
            << "" << QStringList{"选定分类下有供应商资料，不能删除！"} << false;
        // Providers hidden by the filter still hold the class.
        QTest::newRow("with providers the filter hides")
            << "甲一"
            << "none" << QStringList{"选定分类下有供应商资料，不能删除！"} << false;
        // Only an empty class reaches the confirmation question, which the test answers yes.
        QTest::newRow("empty class") << "甲二"
                                     << "" << QStringList{"您确认删除吗？"} << true;
    }
    void classDeleteGuards()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, filter);
        QFETCH(QStringList, texts);
        QFETCH(bool, deleted);
        MasterDataFixture f;
        fillBook(f.book.db());
        Window w(f);
        QVERIFY(w.dialog.load());
        control<QLineEdit>(w.dialog, "providerFilterEdit")->setText(filter);
        w.clickNode(clicked);
        if (deleted)
            f.prompter.answerQuestion(true);
        w.click("classDeleteButton");
        QCOMPARE(f.prompter.texts(), texts);
        QCOMPARE(w.tree()->findItems(clicked, Qt::MatchExactly | Qt::MatchRecursive).size(),
                 deleted ? 0 : 1);
        // fillBook made four classes, so a delete leaves three.
        QCOMPARE(ProviderClassStore(f.book.db()).classes().size(), deleted ? 3 : 4);
    }

    void providerButtons()
    {
        MasterDataFixture f;
        fillBook(f.book.db());
        Window w(f);
        QVERIFY(w.dialog.load());
        w.clickNode(QStringLiteral("甲"));
        w.saves = true;
        // With saves on, adding under 甲 opens the editor with code 0001 and -1. The add under the
        // all node opens nothing and raises the single select-a-class message. Editing under 甲一
        // passes the key of its only provider.
        w.click("providerAddButton");
        w.clickNode(QStringLiteral("全部"));
        w.click("providerAddButton");
        w.clickNode(QStringLiteral("甲一"));
        w.click("providerEditButton");
        const qint64 child = *ProviderStore(f.book.db()).idOfName(QStringLiteral("子资金"));
        QCOMPARE(w.edits, QStringList({"0001/-1", "00010001/" + QString::number(child)}));
        QCOMPARE(f.prompter.texts(), QStringList({"请选择一个分类！"}));
        w.clickNode(QStringLiteral("乙"));
        w.click("providerEditButton");
        // 乙 holds no providers, so edit has no row to open.
        QCOMPARE(f.prompter.texts().last(), QStringLiteral("没有可修改的记录！"));
    }

    void providerDeleteGuard_data()
    {
        QTest::addColumn<bool>("financed");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("financed")
            << true
            << QStringList{"该融资人已经有帐务数据产生，不能直接删除，您只能修改该融资人的名称"};
        QTest::newRow("free") << false << QStringList{"您确认删除选定融资人资料吗？"};
    }
    void providerDeleteGuard()
    {
        QFETCH(bool, financed);
        QFETCH(QStringList, texts);
        MasterDataFixture f;
        fillBook(f.book.db());
        const qint64 id = *ProviderStore(f.book.db()).idOfName(QStringLiteral("子资金"));
        // A TRZMain row naming the provider blocks the delete. Otherwise a yes is queued for the
        // confirmation question.
        if (financed)
            f.book.db()
                .prepare(QStringLiteral("INSERT INTO TRZMain (BillID, ClientID) VALUES ('R1', ?)"))
                .bind(1, id)
                .exec();
        else
            f.prompter.answerQuestion(true);
        // The queued answer is held by the fixture's prompter, so it may be set before the window
        // exists.
        Window w(f);
        QVERIFY(w.dialog.load());
        w.clickNode(QStringLiteral("甲一"));
        w.click("providerDeleteButton");
        QCOMPARE(f.prompter.texts(), texts);
        // The provider is still listed and still loadable only when the delete was refused.
        QCOMPARE(shownNames(w.dialog), financed ? QStringList{"子资金"} : QStringList{});
        QCOMPARE(ProviderStore(f.book.db()).load(id).has_value(), financed);
    }

    void moveToAnotherClass()
    {
        MasterDataFixture f;
        fillBook(f.book.db());
        Window w(f);
        QVERIFY(w.dialog.load());
        w.clickNode(QStringLiteral("甲"));
        // The picker stub returns class 0002, so the move takes the current row, 根资金, out of 甲.
        w.classToPick = ProviderClassStore(f.book.db()).find(QStringLiteral("0002"));
        w.click("providerMoveButton");
        QCOMPARE(shownNames(w.dialog), QStringList());
        w.clickNode(QStringLiteral("乙"));
        QCOMPARE(shownNames(w.dialog), QStringList({"根资金"}));
        w.classToPick.reset(); // nothing picked: nothing moves
        w.click("providerMoveButton");
        QCOMPARE(shownNames(w.dialog), QStringList({"根资金"}));
    }

    void pickingGivesTheProvider()
    {
        MasterDataFixture f;
        fillBook(f.book.db());
        // Passing true turns on picking, which makes the pick button visible.
        Window w(f, true);
        QVERIFY(w.dialog.load());
        w.dialog.show();
        QVERIFY(control<QPushButton>(w.dialog, "providerPickButton")->isVisible());
        w.clickNode(QStringLiteral("甲一"));
        auto *grid = control<DataGrid>(w.dialog, "providerGrid");
        // Enter on the grid view picks the current row, here 子资金, the only provider under 甲一,
        // without calling the editor.
        QTest::keyClick(grid->view(), Qt::Key_Return);
        const qint64 id = *ProviderStore(f.book.db()).idOfName(QStringLiteral("子资金"));
        QCOMPARE(w.dialog.chosen(),
                 std::optional<ChosenParty>(ChosenParty{id, QStringLiteral("子资金")}));
        QVERIFY(w.edits.isEmpty());
    }

    void classPicker_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("picked"); // empty: refused
        QTest::newRow("child class") << "甲二"
                                     << "00010002";
        QTest::newRow("root without children") << "乙"
                                               << "0002";
        // A root that has children is refused, while a childless root or a child class is
        // accepted.
        QTest::newRow("root with children") << "甲"
                                            << "";
    }
    void classPicker()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, picked);
        MasterDataFixture f;
        fillBook(f.book.db());
        ClassPickerDialog picker(f.services);
        QVERIFY(picker.load());
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("选择分类"));
        QCOMPARE(unnamedControls(picker), QStringList());
        auto *tree = control<QTreeWidget>(picker, "classPickerTree");
        // Sorted by name at each level, without "全部".
        QCOMPARE(treeLines(tree), QStringList({"乙", "甲", "  甲一", "  甲二"}));
        tree->setCurrentItem(node(tree, clicked));
        QTest::mouseClick(control<QPushButton>(picker, "classPickButton"), Qt::LeftButton);
        // A refusal shows a message and keeps the picker open with nothing picked; an accepted
        // pick closes it.
        if (picked.isEmpty()) {
            QCOMPARE(f.prompter.texts(), QStringList({"请选择下级分类！"}));
            QCOMPARE(picker.picked(), std::nullopt);
            QVERIFY(picker.isVisible());
        } else {
            QVERIFY(picker.picked());
            QCOMPARE(picker.picked()->typeCode, picked);
            QVERIFY(!picker.isVisible());
        }
    }
};

// QTEST_MAIN runs every private slot, and the moc include is needed for the Q_OBJECT class
// declared in this file.
QTEST_MAIN(TestProviderDialog)
#include "tst_providerdialog.moc"
