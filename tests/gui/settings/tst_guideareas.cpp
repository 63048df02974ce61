/*
 * Checks the table of clickable guide areas, reached through guideAreaAt, guideAreas and
 * guideHelpPath, against a copy of the layout kept by hand. expectedAreas feeds one data row per
 * area, and each row probes that area's four corner pixels and its centre for a hit and five
 * pixels just outside it for a miss. Further tests require exactly 29 areas numbered in list order
 * with no two rectangles overlapping, probe the gaps and the picture's edges for misses, and check
 * that help pages resolve into a Help folder whether or not the program path ends in a separator.
 */
#include "gui/settings/guideareas.h"

#include <QTest>

using namespace lend;

// Needed so that QTest data columns and QFETCH can carry GuideAction by value.
Q_DECLARE_METATYPE(GuideAction)

namespace {

// The page is a bare file name; guideHelpPath later joins it to the program's Help folder.
GuideAction help(const char *page)
{
    return {GuideAction::Kind::OpenHelp, QString::fromUtf8(page)};
}

// Multi-line notes in the table join their lines with \r, and the comparisons below require that
// exact separator.
GuideAction note(const char *text)
{
    return {GuideAction::Kind::ShowMessage, QString::fromUtf8(text)};
}

// One expected row: the area's number, its rectangle in picture pixels, and the action a click on
// it triggers.
struct Expected
{
    int number;
    QRect rect;
    GuideAction action;
};

// The guide's layout as the workflow picture was drawn for it.
QList<Expected> expectedAreas()
{
    // Rows are in number order, so row i holds area i+1; several areas share one help page, so the
    // action alone does not identify an area.
    return {
        {1, {72, 74, 129, 33}, help("ZYZJDJ.htm")},
        {2, {251, 77, 126, 33}, help("WCZJDJ.htm")},
        {3, {411, 41, 126, 32}, help("WCZJDJ.htm")},
        {4, {571, 10, 126, 32}, help("WCZJDJ.htm")},
        {5, {571, 66, 126, 32}, help("WCZJDJ.htm")},
        {6, {411, 114, 126, 32}, help("WCZJDJ.htm")},
        {7, {163, 129, 126, 32},
         note("进入借贷登记，取消登记时间过滤，则可查询总借入资金，也可按业务员/拆借类别分别统计查询！")},
        {8, {11, 206, 126, 32}, note("其他费用管理暂未纳入本软件！")},
        {9, {163, 206, 126, 32}, help("WFFQYXDJ.htm")},
        {10, {339, 206, 126, 32}, note("进入统计报表，查询资金日报！")},
        {11, {451, 292, 116, 33}, help("WFFQYXDJ.htm")},
        {12, {451, 340, 116, 31}, help("WFFQYXDJ.htm")},
        {13, {451, 410, 116, 33}, help("DQADDJ.htm")},
        {14, {312, 319, 96, 31}, help("WFFQYXDJ.htm")},
        {15, {312, 261, 97, 33}, help("WFWX.htm")},
        {16, {622, 293, 106, 31}, help("WFFQYXDJ.htm")},
        {17, {622, 336, 106, 31}, help("WFFQYXDJ.htm")},
        {18, {622, 388, 106, 31}, help("DQADDJ.htm")},
        {19, {622, 434, 106, 31}, help("DQADDJ.htm")},
        {20, {11, 410, 126, 32}, help("DKHKQR.htm")},
        {21, {147, 410, 126, 32},
         note("点[借贷登记]按钮，选择一条贷款业务，点[放弃标记]，则可将业务标记为死帐或从死帐恢复！\r"
              "1：标记为死帐的业务约定，将不再纳入提醒！")},
        {22, {288, 410, 126, 32}, help("CKRC.htm")},
        {23, {11, 450, 126, 32}, help("WCZFLX.htm")},
        {24, {147, 450, 126, 32}, help("WCZFRC.htm")},
        {25, {11, 490, 126, 32},
         note("点[参数设置]按钮，进入参数设置功能！\r"
              "1：公司名称，公司名称将显示在各个打印的公司标题中！\r"
              "2：延期利息计算，一旦启用，如果利息超过约定归还时间，利息将作为本金计算利息！")},
        {26, {147, 490, 126, 32},
         note("点[登陆密码]按钮，输入原登陆密码，然后2次输入新登陆密码，则下次登陆系统，要求输入登陆密码")},
        {27, {427, 490, 126, 32},
         note("点在线升级更新按钮，软件会自动通过Internet连接官方网站检测是否有更新！")},
        {28, {288, 490, 126, 32},
         note("点[数据库维护]按钮，将弹出数据库功能菜单！\r"
              "1：备份数据库，将系统数据库备份为一个文件！\r"
              "2：还原数据库，从备份的数据库文件还原数据！\r"
              "3：数据清除，清除测试数据，可单独清除业务数据，或将业务和基本信息数据一起清除！")},
        {29, {449, 244, 116, 33}, help("BDZQ.htm")},
    };
}

// A miss gives 0, which no area can have because numbering starts at 1.
int areaNumberAt(QPoint point)
{
    const auto area = guideAreaAt(point);
    return area ? area->number : 0;
}

} // namespace

class TestGuideAreas : public QObject
{
    Q_OBJECT
private slots:
    // Each row is named "area N" so that a failure names the area.
    void eachAreaLiesWhereTheLayoutPutsItAndCarriesItsAction_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<GuideAction>("action");
        for (const Expected &e : expectedAreas())
            QTest::addRow("area %d", e.number) << e.number << e.rect << e.action;
    }

    void eachAreaLiesWhereTheLayoutPutsItAndCarriesItsAction()
    {
        QFETCH(int, number);
        QFETCH(QRect, rect);
        QFETCH(GuideAction, action);
        // For area 1, {72, 74, 129, 33}, the probes cover columns 72 to 200 and rows 74 to 106,
        // and one pixel beyond either bound must fall outside.
        const int left = rect.x();
        const int top = rect.y();
        const int right = left + rect.width() - 1; // last pixel column of the area
        const int bottom = top + rect.height() - 1;

        // Each probe must return the same number, rect and action, so an entry with the right
        // number but a shifted rectangle still fails.
        for (const QPoint inside : {QPoint(left, top), QPoint(right, top), QPoint(left, bottom),
                                    QPoint(right, bottom), QPoint((left + right) / 2, (top + bottom) / 2)}) {
            const auto area = guideAreaAt(inside);
            QVERIFY2(area, qPrintable(QStringLiteral("no area at %1,%2").arg(inside.x()).arg(inside.y())));
            QCOMPARE(area->number, number);
            QCOMPARE(area->rect, rect);
            QCOMPARE(area->action, action);
        }
        // These probes may land on a neighbouring area or on nothing; they only must not land on
        // this area.
        for (const QPoint outside : {QPoint(left - 1, top), QPoint(right + 1, top),
                                     QPoint(left, top - 1), QPoint(left, bottom + 1),
                                     QPoint(right + 1, bottom + 1)})
            QVERIFY(areaNumberAt(outside) != number);
    }

    // The number check ties list position to area number, which index-based lookups such as
    // guideAreas()[n - 1] rely on; the overlap check makes guideAreaAt's answer independent of the
    // order in which it searches.
    void thereAreExactlyTheTwentyNineAreasAndNoneOverlaps()
    {
        const auto areas = guideAreas();
        QCOMPARE(areas.size(), std::size_t(29));
        for (std::size_t i = 0; i < areas.size(); ++i) {
            QCOMPARE(areas[i].number, int(i) + 1);
            for (std::size_t j = i + 1; j < areas.size(); ++j)
                QVERIFY2(!areas[i].rect.intersects(areas[j].rect),
                         qPrintable(QStringLiteral("areas %1 and %2 overlap")
                                        .arg(areas[i].number)
                                        .arg(areas[j].number)));
        }
    }

    // (737,530) is the last pixel of the 738x531 picture; area 20 ends at column 136 and area 21
    // starts at 147; area 20 ends at row 441 and area 23 starts at 450; area 28 ends at column 413
    // and area 27 starts at 427; area 16 ends at column 727.
    void pointsBetweenAndAroundTheAreasHitNothing_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addRow("top left corner of the picture") << QPoint(0, 0);
        QTest::addRow("bottom right corner of the picture") << QPoint(737, 530);
        QTest::addRow("strip below the picture") << QPoint(100, 533);
        QTest::addRow("between areas 20 and 21") << QPoint(140, 420);
        QTest::addRow("between rows of areas 20 and 23") << QPoint(50, 445);
        QTest::addRow("between areas 28 and 27") << QPoint(420, 500);
        QTest::addRow("left of the picture") << QPoint(-1, 220);
        QTest::addRow("right of area 16") << QPoint(728, 300);
    }

    void pointsBetweenAndAroundTheAreasHitNothing()
    {
        QFETCH(QPoint, point);
        QCOMPARE(areaNumberAt(point), 0);
    }

    // Both paths must give the same result, so guideHelpPath may add a separator only when one is
    // missing.
    void helpPagesLieInTheHelpFolderOfTheProgram_data()
    {
        QTest::addColumn<QString>("programPath");
        QTest::addRow("with separator") << QStringLiteral("/opt/lend/");
        QTest::addRow("without separator") << QStringLiteral("/opt/lend");
    }

    void helpPagesLieInTheHelpFolderOfTheProgram()
    {
        QFETCH(QString, programPath);
        QCOMPARE(guideHelpPath(programPath, QStringLiteral("CKRC.htm")),
                 QStringLiteral("/opt/lend/Help/CKRC.htm"));
    }
};

// No QApplication is created, which is enough because these tests touch only the area table and
// the path function, never a widget.
QTEST_APPLESS_MAIN(TestGuideAreas)
#include "tst_guideareas.moc"
