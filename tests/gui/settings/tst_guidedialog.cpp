/*
 * Exercises GuideDialog, showGuide and guideActionPerformer on a temporary program folder that
 * holds a copy of the shipped workflow picture under RPT. Clicks are simulated at area centres
 * taken from guideAreas, and a QSignalSpy on actionRequested records what the dialog hands on. To
 * check help pages and message boxes without a real desktop, the performer is connected to that
 * signal together with a ScriptedPrompter and a RecordingDesktopOpener. Other tests cover a
 * missing picture, clicks that must not count, Escape, the modal showGuide path, and whether each
 * help page named by an area is present in the data directory.
 */
#include "gui/services/recordingdesktopopener.h"
#include "gui/services/scriptedprompter.h"
#include "gui/settings/guidedialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lend;

Q_DECLARE_METATYPE(GuideAction)

namespace {

// Area N sits at index N-1. For area 9, {163, 206, 126, 32}, the centre is ((163+288)/2,
// (206+237)/2) = (225, 221).
QPoint centreOf(int areaNumber)
{
    return guideAreas()[areaNumber - 1].rect.center();
}

} // namespace

class TestGuideWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_program;

private slots:
    // Runs once for all tests: it copies the picture into RPT/Guide.bmp under the temporary
    // folder, because a dialog given a folder without that file shows no picture.
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        QVERIFY(QDir(m_program.path()).mkpath(QStringLiteral("RPT")));
        QVERIFY(QFile::copy(QStringLiteral(LEND_DATA_DIR "/rpt/Guide.bmp"),
                            m_program.filePath(QStringLiteral("RPT/Guide.bmp"))));
    }

    // The window is 738x535, four pixels taller than the 738x531 picture.
    void showsTheWorkflowPictureAtItsNaturalSize()
    {
        GuideDialog guide(m_program.path());
        QCOMPARE(guide.windowTitle(), QStringLiteral("向导图"));
        QCOMPARE(guide.size(), QSize(738, 535));
        QCOMPARE(guide.picture().size(), QSize(738, 531));
    }

    // Area 9 still emits its action with no picture loaded, so hit-testing depends on the area
    // table and not on the image.
    void aMissingPictureLeavesTheWindowBlank()
    {
        QTemporaryDir empty;
        GuideDialog guide(empty.path());
        QVERIFY(guide.picture().isNull());
        QSignalSpy spy(&guide, &GuideDialog::actionRequested);
        guide.show();
        QTest::mouseClick(&guide, Qt::LeftButton, {}, centreOf(9));
        QCOMPARE(spy.count(), 1);
    }

    // The sample mixes both kinds of action: areas 7, 21 and 27 show notes, while areas 1, 13 and
    // 29 open help pages.
    void aClickOnAnAreaHandsOnItsAction_data()
    {
        QTest::addColumn<int>("area");
        for (int area : {1, 7, 13, 21, 27, 29})
            QTest::addRow("area %d", area) << area;
    }

    // The signal argument must equal the table entry, so the dialog passes on the area's action
    // unchanged.
    void aClickOnAnAreaHandsOnItsAction()
    {
        QFETCH(int, area);
        GuideDialog guide(m_program.path());
        QSignalSpy spy(&guide, &GuideDialog::actionRequested);
        guide.show();
        QTest::mouseClick(&guide, Qt::LeftButton, {}, centreOf(area));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<GuideAction>(), guideAreas()[area - 1].action);
    }

    // None of these four gestures may emit: a left click in the gap between areas 20 and 21, a
    // right click, a left press and release on different areas, and a press outside every area
    // followed by a release on one.
    void clicksThatAreNotOnOneAreaDoNothing()
    {
        GuideDialog guide(m_program.path());
        QSignalSpy spy(&guide, &GuideDialog::actionRequested);
        guide.show();
        QTest::mouseClick(&guide, Qt::LeftButton, {}, QPoint(140, 420)); // between two areas
        QTest::mouseClick(&guide, Qt::RightButton, {}, centreOf(20));
        // Pressed on one area, released on another: like a button, nothing happens.
        QTest::mousePress(&guide, Qt::LeftButton, {}, centreOf(20));
        QTest::mouseRelease(&guide, Qt::LeftButton, {}, centreOf(21));
        // Pressed outside, released on an area.
        QTest::mousePress(&guide, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&guide, Qt::LeftButton, {}, centreOf(1));
        QCOMPARE(spy.count(), 0);
    }

    // Escape rejects the dialog, so result() is Rejected and the window is hidden.
    void escapeClosesTheGuide()
    {
        GuideDialog guide(m_program.path());
        guide.show();
        QVERIFY(guide.isVisible());
        QTest::keyClick(&guide, Qt::Key_Escape);
        QVERIFY(!guide.isVisible());
        QCOMPARE(guide.result(), int(QDialog::Rejected));
    }

    // showGuide blocks in a modal loop, so the zero-delay timer runs inside that loop. It records
    // the title, clicks area 22 and presses Escape to end the loop. Afterwards the callback must
    // hold exactly area 22's action (index 21), and no modal widget may remain.
    void showGuideOpensTheWindowModallyAndPassesClicksOn()
    {
        QList<GuideAction> received;
        QString caption;
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            caption = modal->windowTitle();
            QTest::mouseClick(modal, Qt::LeftButton, {}, centreOf(22));
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        showGuide(nullptr, m_program.path(),
                  [&received](const GuideAction &action) { received.append(action); });
        QCOMPARE(caption, QStringLiteral("向导图"));
        QCOMPARE(received, QList<GuideAction>{guideAreas()[21].action});
        QVERIFY(!QApplication::activeModalWidget());
    }

    void theHelpPageOfAnAreaIsOpenedFromTheProgramFolder_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<QString>("page");
        QTest::addRow("area 1") << 1 << QStringLiteral("ZYZJDJ.htm");
        QTest::addRow("area 15") << 15 << QStringLiteral("WFWX.htm");
        QTest::addRow("area 20") << 20 << QStringLiteral("DKHKQR.htm");
        QTest::addRow("area 24") << 24 << QStringLiteral("WCZFRC.htm");
    }

    // The dialog is the connection context, so the connection ends with it; the opener must record
    // the page path under Help in the program folder, and no prompt may appear.
    void theHelpPageOfAnAreaIsOpenedFromTheProgramFolder()
    {
        QFETCH(int, area);
        QFETCH(QString, page);
        ScriptedPrompter prompter;
        RecordingDesktopOpener opener;
        GuideDialog guide(m_program.path());
        connect(&guide, &GuideDialog::actionRequested, &guide,
                guideActionPerformer(m_program.path(), prompter, opener));
        guide.show();
        QTest::mouseClick(&guide, Qt::LeftButton, {}, centreOf(area));
        QCOMPARE(opener.opened(), QStringList{QDir(m_program.path()).filePath("Help/" + page)});
        QVERIFY(prompter.shown().isEmpty());
    }

    // The expected count of 21 is the 29 areas minus the 8 that show notes (7, 8, 10, 21, 25, 26,
    // 27, 28).
    void everyHelpPageTheGuideOpensIsShipped()
    {
        int pages = 0;
        for (const GuideArea &area : guideAreas()) {
            if (area.action.kind != GuideAction::Kind::OpenHelp)
                continue;
            ++pages;
            QVERIFY2(QFile::exists(QStringLiteral(LEND_DATA_DIR "/help/") + area.action.target),
                     qPrintable(area.action.target));
        }
        QCOMPARE(pages, 21);
    }

    // An opener built with false refuses to open. The performer still makes one attempt, for area
    // 22's page, and shows nothing about the refusal.
    void aHelpPageThatCannotBeOpenedIsNotReported()
    {
        ScriptedPrompter prompter;
        RecordingDesktopOpener refusing(false);
        guideActionPerformer(m_program.path(), prompter, refusing)(guideAreas()[21].action);
        QCOMPARE(refusing.opened().size(), 1);
        QVERIFY(prompter.shown().isEmpty());
    }

    // The notes of areas 8 and 26 must appear in click order, in Information boxes with an empty
    // title, and nothing may be opened.
    void anExplanationIsShownInAnInformationBox()
    {
        ScriptedPrompter prompter;
        RecordingDesktopOpener opener;
        GuideDialog guide(m_program.path());
        connect(&guide, &GuideDialog::actionRequested, &guide,
                guideActionPerformer(m_program.path(), prompter, opener));
        guide.show();
        QTest::mouseClick(&guide, Qt::LeftButton, {}, centreOf(8));
        QTest::mouseClick(&guide, Qt::LeftButton, {}, centreOf(26));
        const QList<ScriptedPrompter::Shown> expected{
            {ScriptedPrompter::Kind::Information, QString(),
             QStringLiteral("其他费用管理暂未纳入本软件！")},
            {ScriptedPrompter::Kind::Information, QString(),
             QStringLiteral("点[登陆密码]按钮，输入原登陆密码，然后2次输入新登陆密码，"
                            "则下次登陆系统，要求输入登陆密码")},
        };
        QCOMPARE(prompter.shown(), expected);
        QVERIFY(opener.opened().isEmpty());
    }
};

// Creates the QApplication that widgets, key focus and modal loops need.
QTEST_MAIN(TestGuideWindow)
#include "tst_guidedialog.moc"
