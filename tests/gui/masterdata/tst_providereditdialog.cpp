/*
 * Tests ProviderEditDialog, which load(typeCode, id) prepares for a new provider when id is -1 and
 * for the stored one otherwise, and which writes through ProviderStore when its save button is
 * clicked. The checks cover the title and default field values, the code derived from the name,
 * refusals of blank or duplicate names, the question on closing unsaved, per-field length caps and
 * the multi-line remark. Results are read back from ProviderStore, the TProvider row count,
 * saved() and the fixture prompter's messages.
 */
#include "core/store/providerstore.h"
#include "gui/masterdata/providereditdialog.h"
#include "masterdatafixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace lend;
using namespace lend::test;

class TestProviderEditDialog : public QObject
{
    Q_OBJECT
private slots:
    void newProviderSavedInItsClass()
    {
        MasterDataFixture f;
        ProviderEditDialog editor(f.services);
        QVERIFY(editor.load(QStringLiteral("0002"), -1));
        editor.show();
        QCOMPARE(editor.windowTitle(), QStringLiteral("新增拆借人纪录"));
        QCOMPARE(unnamedControls(editor), QStringList());
        QCOMPARE(control<QLineEdit>(editor, "providerHomePageEdit")->text(),
                 QStringLiteral("http://"));
        QCOMPARE(control<QComboBox>(editor, "providerSourceBox")->currentText(),
                 QStringLiteral("外拆"));
        auto *name = control<QLineEdit>(editor, "providerNameEdit");
        typeText(name, QStringLiteral("王五资金"));
        // Typing alone leaves the code empty; the code is filled from the name only when
        // editingFinished fires.
        QCOMPARE(control<QLineEdit>(editor, "providerCodeEdit")->text(), QString());
        emit name->editingFinished(); // the name is left
        QCOMPARE(control<QLineEdit>(editor, "providerCodeEdit")->text(), QStringLiteral("WWZJ"));
        // Source index 1 is stored as FundSource::Own, and the existing-provider test reads Own
        // back as index 1.
        control<QComboBox>(editor, "providerSourceBox")->setCurrentIndex(1);
        control<QPlainTextEdit>(editor, "providerRemarkEdit")
            ->setPlainText(QStringLiteral("一\n二"));
        QTest::mouseClick(control<QPushButton>(editor, "providerSaveButton"), Qt::LeftButton);
        QVERIFY(editor.saved());
        // A successful save sets saved() and closes the editor without any prompt.
        QVERIFY(!editor.isVisible());
        const auto id = ProviderStore(f.book.db()).idOfName(QStringLiteral("王五资金"));
        QVERIFY(id);
        const Provider stored = *ProviderStore(f.book.db()).load(*id);
        QCOMPARE(stored.typeCode, QStringLiteral("0002"));
        QCOMPARE(stored.code, QStringLiteral("WWZJ"));
        QCOMPARE(stored.source, FundSource::Own);
        QCOMPARE(stored.homePage, QStringLiteral("http://"));
        QCOMPARE(stored.remark, QStringLiteral("一\n二"));
        QCOMPARE(f.prompter.texts(), QStringList());
    }

    void typedCodeStays()
    {
        MasterDataFixture f;
        ProviderEditDialog editor(f.services);
        QVERIFY(editor.load(QStringLiteral("0001"), -1));
        // A code typed before the name is left as it is when editingFinished fires.
        control<QLineEdit>(editor, "providerCodeEdit")->setText(QStringLiteral("MY"));
        auto *name = control<QLineEdit>(editor, "providerNameEdit");
        name->setText(QStringLiteral("王五"));
        emit name->editingFinished();
        QCOMPARE(control<QLineEdit>(editor, "providerCodeEdit")->text(), QStringLiteral("MY"));
    }

    void existingProviderKeepsItsClass()
    {
        MasterDataFixture f;
        Provider p = newProvider(QStringLiteral("0001"));
        p.name = QStringLiteral("甲资金");
        p.code = QStringLiteral("JZJ");
        p.homePage = QString();
        p.source = FundSource::Own;
        const qint64 id = *ProviderStore(f.book.db()).save(p).id;
        ProviderEditDialog editor(f.services);
        QVERIFY(editor.load(QStringLiteral("0001"), id));
        QCOMPARE(editor.windowTitle(), QStringLiteral("修改拆借人记录"));
        QCOMPARE(control<QLineEdit>(editor, "providerHomePageEdit")->text(), QString());
        QCOMPARE(control<QComboBox>(editor, "providerSourceBox")->currentIndex(), 1);
        control<QLineEdit>(editor, "providerTelEdit")->setText(QStringLiteral("0571"));
        QTest::mouseClick(control<QPushButton>(editor, "providerSaveButton"), Qt::LeftButton);
        QVERIFY(editor.saved());
        const Provider stored = *ProviderStore(f.book.db()).load(id);
        QCOMPARE(stored.tel, QStringLiteral("0571"));
        QCOMPARE(stored.typeCode, QStringLiteral("0001"));
        // Saving an existing provider updates its row, so the table still holds one, and the class
        // code given to load() is kept.
        QCOMPARE(f.book.count(QStringLiteral("TProvider")), qint64(1));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // A name made only of spaces counts as blank.
        QTest::newRow("blank") << "  "
                               << "拆借人名称必须输入！";
        QTest::newRow("used") << "甲资金"
                              << "同名的拆借人已经存在，请做一定的区分！";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        MasterDataFixture f;
        // The other provider has no class while the editor works in 0001, so the duplicate-name
        // check reaches across classes.
        Provider other = newProvider(QString());
        other.name = QStringLiteral("甲资金");
        ProviderStore(f.book.db()).save(other);
        ProviderEditDialog editor(f.services);
        QVERIFY(editor.load(QStringLiteral("0001"), -1));
        editor.show();
        control<QLineEdit>(editor, "providerNameEdit")->setText(name);
        QTest::mouseClick(control<QPushButton>(editor, "providerSaveButton"), Qt::LeftButton);
        QCOMPARE(f.prompter.texts(), QStringList({message}));
        QVERIFY(editor.isVisible());
        QVERIFY(!editor.saved());
        // After either refusal, only the pre-existing provider is in the table.
        QCOMPARE(f.book.count(QStringLiteral("TProvider")), qint64(1));
    }

    void closingUnsavedAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the window") << false;
        QTest::newRow("Yes closes") << true;
    }
    void closingUnsavedAsks()
    {
        QFETCH(bool, yes);
        MasterDataFixture f;
        ProviderEditDialog editor(f.services);
        QVERIFY(editor.load(QStringLiteral("0001"), -1));
        editor.show();
        // The reply to the close question is queued before Escape. No keeps the editor open, Yes
        // closes it, and nothing is written either way.
        f.prompter.answerQuestion(yes);
        QTest::keyClick(&editor, Qt::Key_Escape);
        QCOMPARE(f.prompter.texts(), QStringList({"可能有数据没有保存，您确认不保存退出吗？"}));
        QCOMPARE(editor.isVisible(), !yes);
        QCOMPARE(f.book.count(QStringLiteral("TProvider")), qint64(0));
    }

    void limitsCountBytes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Each row gives the field, the text typed and what the field keeps: the name keeps up to
        // 25 of these characters, the link name 5, and the email 20 Latin letters.
        QTest::newRow("name: 20 Chinese characters fit")
            << "providerNameEdit" << QString(20, u'资') << QString(20, u'资');
        QTest::newRow("name: 25 of 30")
            << "providerNameEdit" << QString(30, u'资') << QString(25, u'资');
        QTest::newRow("link name: 5 characters")
            << "providerLinkNameEdit" << QString(8, u'联') << QString(5, u'联');
        QTest::newRow("email: 20 letters")
            << "providerEmailEdit" << QString(25, u'e') << QString(20, u'e');
    }
    void limitsCountBytes()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        MasterDataFixture f;
        ProviderEditDialog editor(f.services);
        QVERIFY(editor.load(QStringLiteral("0001"), -1));
        editor.show();
        // control takes the object name as a C string, so the QString column is converted first.
        auto *edit = control<QLineEdit>(editor, field.toLatin1().constData());
        // The field is cleared first so that only the typed text is measured.
        edit->clear();
        typeText(edit, typed);
        QCOMPARE(edit->text(), kept);
    }

    void remarkTakesLinesUpToItsLimit()
    {
        MasterDataFixture f;
        ProviderEditDialog editor(f.services);
        QVERIFY(editor.load(QStringLiteral("0001"), -1));
        editor.show();
        // Focus is tracked only in the active window, so the focus checks below wait for the
        // window to become active.
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto *remark = control<QPlainTextEdit>(editor, "providerRemarkEdit");
        remark->setFocus();
        typeText(remark, QStringLiteral("一"));
        QTest::keyClick(remark, Qt::Key_Return); // a new line inside the field
        typeText(remark, QString(60, u'二'));
        // Sixty characters were typed on the second line, but only 48 are kept.
        QCOMPARE(remark->toPlainText(), QStringLiteral("一\n") + QString(48, u'二'));
        // Focus stays in the remark after a plain Return, because the field takes that key itself.
        QCOMPARE(QApplication::focusWidget(), remark);
        QTest::keyClick(remark, Qt::Key_Return, Qt::ControlModifier); // moves on
        QCOMPARE(QApplication::focusWidget(), control<QComboBox>(editor, "providerSourceBox"));
    }
};

QTEST_MAIN(TestProviderEditDialog)
#include "tst_providereditdialog.moc"
