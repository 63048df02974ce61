/*
 * Drives the system-parameters dialog against a fresh fixture database and folder, with a clock
 * fixed at 2025-06-10. The tests check that the dialog shows the stored row, saves the typed
 * values and the message template file, stays open when a save fails, and inserts template
 * placeholders. They also check that the template box keeps its length limit and that the dialog
 * lists and adds one-year LPR rates. Each test builds its own CollectFixture, a ScriptedPrompter
 * that records every message the dialog shows, and the dialog over both. Tests that must raise no
 * message compare prompter.texts() with an empty list.
 */
#include "core/common/gbk.h"
#include "core/store/lprstore.h"
#include "core/store/parameterstore.h"
#include "gui/services/scriptedprompter.h"
#include "gui/settings/parametersdialog.h"
#include "gui/support/namedcontrols.h"
#include "support/collectfixture.h"
#include "support/dates.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace lend;
using lend::test::CollectFixture;
using lend::test::d;

namespace {

// An unopenable or missing file yields an empty array, so the template comparison fails on content
// rather than on the open.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// qFatal ends the whole run instead of only the current test, so a renamed control fails loudly at
// once. Callers dereference the result immediately and never see a null pointer.
template <typename T> T *control(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

} // namespace

class TestParametersDialog : public QObject
{
    Q_OBJECT

    const FixedClock m_clock{DateTime(d("2025-06-10"), 0)};

private slots:
    // The row is changed by SQL before the dialog is built, so the boxes must be filled from the
    // database and not from defaults. The display name stays the fixture's own. YQLXCalc = 1 must
    // select the combo's second text, and the combo must hold exactly two entries.
    void showsTheStoredValues()
    {
        CollectFixture f;
        f.db().execScript(
            QStringLiteral("UPDATE TPara SET EntName = '城东小贷', TQHintDays = 7, YQLXCalc = 1"));
        ScriptedPrompter prompter;
        ParametersDialog window(f.db(), f.folder(), prompter, m_clock);
        QCOMPARE(window.windowTitle(), QStringLiteral("系统参数设置"));
        QCOMPARE(control<QLineEdit>(window, "businessNameEdit")->text(),
                 QStringLiteral("城东小贷"));
        QCOMPARE(control<QLineEdit>(window, "displayNameEdit")->text(),
                 QStringLiteral("禾川民间借贷管理软件"));
        QCOMPARE(control<QLineEdit>(window, "hintDaysEdit")->text(), QStringLiteral("7"));
        auto *overdue = control<QComboBox>(window, "overdueCalcCombo");
        QCOMPARE(overdue->currentText(), QStringLiteral("启用"));
        QCOMPARE(overdue->count(), 2);
        QCOMPARE(control<QPlainTextEdit>(window, "messageTemplateEdit")->toPlainText(),
                 SystemParameters::defaultMessageTemplate());
        // Every control must carry an object name; on failure the class names of those without one
        // are printed.
        const QStringList unnamed = lend::test::unnamedControls(window);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u',')));
        QCOMPARE(prompter.texts(), QStringList());
    }

    // Typed into the boxes and saved by the button or by Enter in a name box; the window closes
    // and the row and the template file hold what the rules make of the entries.
    void savesWhatWasTyped_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("save button") << "saveButton";
        QTest::newRow("Enter in the company box") << "businessNameEdit";
        QTest::newRow("Enter in the display-name box") << "displayNameEdit";
    }
    void savesWhatWasTyped()
    {
        QFETCH(QString, how);
        CollectFixture f;
        // The file is expected as the default template encoded with toGb18030, with each line feed
        // written as CRLF and one CRLF appended. For example, a template "a\nb" would be stored as
        // "a\r\nb\r\n".
        const QString templatePath = SystemParameters::templatePath(f.folder());
        // The file must not exist yet, so the save is what creates it.
        QVERIFY(!QFile::exists(templatePath));
        ScriptedPrompter prompter;
        ParametersDialog window(f.db(), f.folder(), prompter, m_clock);
        window.show();
        auto *business = control<QLineEdit>(window, "businessNameEdit");
        business->clear();
        // The surrounding spaces must be trimmed on save while the apostrophe is kept as typed
        // (see the stored businessName below).
        business->insert(QStringLiteral(" O'Neil 借贷 ")); // typed as an input method does
        auto *display = control<QLineEdit>(window, "displayNameEdit");
        display->clear();
        // An apostrophe in the display name must also survive storage unchanged.
        display->insert(QStringLiteral("王'台账"));
        auto *days = control<QLineEdit>(window, "hintDaysEdit");
        days->selectAll();
        QTest::keyClick(days, Qt::Key_Delete);
        QTest::keyClicks(days, QStringLiteral("12345")); // the box takes three digits
        QCOMPARE(days->text(), QStringLiteral("123"));
        days->clear(); // an empty box saves 0
        // Index 1 of the overdue combo is stored as overdueCalcOn = 1.
        control<QComboBox>(window, "overdueCalcCombo")->setCurrentIndex(1);

        // The data rows check that the save button and Return in either name box each save and
        // accept the dialog.
        if (how == QLatin1String("saveButton"))
            QTest::mouseClick(control<QPushButton>(window, "saveButton"), Qt::LeftButton);
        else
            QTest::keyClick(control<QLineEdit>(window, qPrintable(how)), Qt::Key_Return);

        QCOMPARE(prompter.texts(), QStringList());
        // Accepting sets the result to Accepted. No message may have been shown on the way.
        QCOMPARE(window.result(), int(QDialog::Accepted));
        const std::optional<Parameters> stored = ParameterStore(f.db()).load();
        QCOMPARE(stored->businessName, QStringLiteral("O'Neil 借贷"));
        QCOMPARE(stored->displayName, QStringLiteral("王'台账"));
        QCOMPARE(stored->hintDays, 0);
        QCOMPARE(stored->overdueCalcOn, 1);
        // The template file is created with the box's text.
        QCOMPARE(readFile(templatePath),
                 toGb18030(SystemParameters::defaultMessageTemplate().replace(u'\n', "\r\n") +
                           QStringLiteral("\r\n")));
    }

    // A directory is created where the template file belongs, so writing the file fails. The
    // dialog must show exactly one Warning starting with the storage-error text and stay visible
    // with result Rejected. The display name in the database must also be unchanged, so a failed
    // file write leaves the row unsaved too.
    void failedSaveKeepsTheWindowOpen()
    {
        CollectFixture f;
        // A folder where the template file should be: the file cannot be written.
        QVERIFY(QDir().mkpath(SystemParameters::templatePath(f.folder())));
        ScriptedPrompter prompter;
        ParametersDialog window(f.db(), f.folder(), prompter, m_clock);
        window.show();
        control<QLineEdit>(window, "displayNameEdit")->setText(QStringLiteral("新名称"));
        QTest::mouseClick(control<QPushButton>(window, "saveButton"), Qt::LeftButton);
        QCOMPARE(prompter.shown().size(), 1);
        QCOMPARE(prompter.shown().first().kind, ScriptedPrompter::Kind::Warning);
        QVERIFY2(prompter.texts().first().startsWith(QStringLiteral("存储数据发生错误！\n原因：")),
                 qPrintable(prompter.texts().first()));
        QVERIFY(window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(ParameterStore(f.db()).load()->displayName,
                 QStringLiteral("禾川民间借贷管理软件"));
    }

    void placeholderButtonsInsertAtTheCaret_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("customer") << "insertCustomerButton"
                                  << "[顾客名称]";
        QTest::newRow("due date") << "insertDueDateButton"
                                  << "[约定日期]";
        QTest::newRow("amount") << "insertAmountButton"
                                << "[还贷金额]";
    }
    // Characters 2 to 4 of "您好XX，请还款" are the "XX". Each button must replace that selection with
    // its placeholder, turning the text into, say, "您好[顾客名称]，请还款". It must also leave the
    // placeholder on the clipboard.
    void placeholderButtonsInsertAtTheCaret()
    {
        QFETCH(QString, button);
        QFETCH(QString, placeholder);
        CollectFixture f;
        ScriptedPrompter prompter;
        ParametersDialog window(f.db(), f.folder(), prompter, m_clock);
        window.show();
        auto *edit = control<QPlainTextEdit>(window, "messageTemplateEdit");
        edit->setPlainText(QStringLiteral("您好XX，请还款"));
        // "XX" selected: the placeholder replaces it.
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(2);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        QTest::mouseClick(control<QPushButton>(window, qPrintable(button)), Qt::LeftButton);
        QCOMPARE(edit->toPlainText(), QStringLiteral("您好%1，请还款").arg(placeholder));
        QCOMPARE(QApplication::clipboard()->text(), placeholder);
    }

    // The loaded text is 4 + 270 = 274 characters. Return at the end must add no line break. Of
    // the 12 typed letters only "abcdef" fit, so the assertions hold only if kTemplateLimit is 274
    // + 6 = 280. With the box full, the amount button must leave the length at the limit.
    void templateBoxKeepsItsLimitAndIgnoresEnter()
    {
        CollectFixture f;
        ScriptedPrompter prompter;
        ParametersDialog window(f.db(), f.folder(), prompter, m_clock);
        window.show();
        auto *edit = control<QPlainTextEdit>(window, "messageTemplateEdit");
        edit->setPlainText(QStringLiteral("第一行\n") + QString(270, u'字'));
        edit->moveCursor(QTextCursor::End);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->toPlainText().count(u'\n'), 1); // the line break loaded stays, none added
        QTest::keyClicks(edit, QStringLiteral("abcdefghijkl"));
        QCOMPARE(edit->toPlainText().size(), SystemParameters::kTemplateLimit);
        QVERIFY(edit->toPlainText().endsWith(QStringLiteral("字abcdef")));
        QTest::mouseClick(control<QPushButton>(window, "insertAmountButton"), Qt::LeftButton);
        QCOMPARE(edit->toPlainText().size(), SystemParameters::kTemplateLimit);
    }

    // The table must show LprStore's list row for row in the same order. Column 0 holds the ISO
    // date and column 1 the rate with two decimals; a stored 2.9, for example, shows as "2.90".
    void lprPageListsTheHistory()
    {
        CollectFixture f;
        ScriptedPrompter prompter;
        ParametersDialog window(f.db(), f.folder(), prompter, m_clock);
        const std::vector<LprEntry> stored = LprStore(f.db(), m_clock).list();
        QVERIFY(!stored.empty());
        auto *table = control<QTableWidget>(window, "lprTable");
        QCOMPARE(table->rowCount(), int(stored.size()));
        QCOMPARE(table->item(0, 0)->text(), stored.front().date.toIso());
        QCOMPARE(table->item(0, 1)->text(), QString::number(stored.front().rate, 'f', 2));
        QCOMPARE(table->item(table->rowCount() - 1, 0)->text(), stored.back().date.toIso());
        // The date box starts on the fixed clock's day.
        QCOMPARE(control<QDateEdit>(window, "lprDateEdit")->date(), QDate(2025, 6, 10));
    }

    // A rate typed with its date is recorded at once and listed; a refused one is explained
    // and nothing is recorded.
    void lprPageAddsARate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("refusal"); // a part of the message; empty: recorded
        QTest::newRow("new rate") << QDate(2025, 6, 20) << "2.95"
                                  << "";
        // 2026-06-10 is exactly one year after the clock's day and is accepted; one day later
        // (2026-06-11) is refused.
        QTest::newRow("a year ahead") << QDate(2026, 6, 10) << "2.9"
                                      << "";
        // 2025-05-20 must already have a rate in the fixture's LPR history.
        QTest::newRow("date already has a rate") << QDate(2025, 5, 20) << "2.9"
                                                 << "已有一年期LPR";
        // Both 0 and 20.5 fall outside the accepted range, which must be above 0 and at most 20.
        QTest::newRow("zero") << QDate(2025, 6, 20) << "0"
                              << "须大于 0 且不超过 20";
        QTest::newRow("above 20") << QDate(2025, 6, 20) << "20.5"
                                  << "须大于 0 且不超过 20";
        QTest::newRow("beyond a year") << QDate(2026, 6, 11) << "2.9"
                                       << "不能晚于一年之后";
        QTest::newRow("nothing typed") << QDate(2025, 6, 20) << ""
                                       << "请输入一年期LPR";
    }
    // Whether the rate is accepted or refused, the table must mirror the store afterwards. An
    // accepted rate must be the last entry in the list and the table, and clear the rate box. A
    // refused one must produce exactly one message containing the expected words and leave the
    // store as it was.
    void lprPageAddsARate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, rate);
        QFETCH(QString, refusal);
        CollectFixture f;
        const std::vector<LprEntry> before = LprStore(f.db(), m_clock).list();
        ScriptedPrompter prompter;
        ParametersDialog window(f.db(), f.folder(), prompter, m_clock);
        window.show();
        control<QDateEdit>(window, "lprDateEdit")->setDate(date);
        auto *rateEdit = control<QLineEdit>(window, "lprRateEdit");
        QTest::keyClicks(rateEdit, rate);
        QTest::mouseClick(control<QPushButton>(window, "lprAddButton"), Qt::LeftButton);

        const std::vector<LprEntry> after = LprStore(f.db(), m_clock).list();
        auto *table = control<QTableWidget>(window, "lprTable");
        QCOMPARE(table->rowCount(), int(after.size()));
        if (refusal.isEmpty()) {
            QCOMPARE(prompter.texts(), QStringList());
            QCOMPARE(after.size(), before.size() + 1);
            // The typed text is parsed as the expected rate, so "2.95" becomes 2.95 on the given
            // date.
            const LprEntry added{Date::fromQDate(date), rate.toDouble()};
            QCOMPARE(after.back(), added);
            QCOMPARE(table->item(table->rowCount() - 1, 0)->text(), date.toString(Qt::ISODate));
            QCOMPARE(rateEdit->text(), QString());
        } else {
            QCOMPARE(prompter.texts().size(), 1);
            QVERIFY2(prompter.texts().first().contains(refusal),
                     qPrintable(prompter.texts().first()));
            QCOMPARE(after, before);
        }
    }

    // Escape must reject and hide the dialog. The edited display name must not reach the database,
    // and no template file may be written.
    void cancelStoresNothing()
    {
        CollectFixture f;
        ScriptedPrompter prompter;
        ParametersDialog window(f.db(), f.folder(), prompter, m_clock);
        window.show();
        control<QLineEdit>(window, "displayNameEdit")->setText(QStringLiteral("另一个名称"));
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(!window.isVisible());
        QCOMPARE(ParameterStore(f.db()).load()->displayName,
                 QStringLiteral("禾川民间借贷管理软件"));
        QVERIFY(!QFile::exists(SystemParameters::templatePath(f.folder())));
    }
};

QTEST_MAIN(TestParametersDialog)
#include "tst_parametersdialog.moc"
