/*
 * Tests splitting captions on "|" into heading levels and merging them into header blocks.
 * titleParts pads a short caption to the level count by repeating its last part. titleLevelCount
 * gives the most parts found, and at least one. titleBlocks lists the blocks for all of level 0
 * first, then the deeper levels.
 */
#include "gui/widgets/gridtitle.h"

#include <QTest>

using namespace lend;

class TestGridTitle : public QObject
{
    Q_OBJECT
private slots:
    void partsPerLevel_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("levels");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("one level") << "借贷单号" << 1 << QStringList{"借贷单号"};
        QTest::newRow("one level repeated")
            << "借贷单号" << 2 << QStringList{"借贷单号", "借贷单号"};
        QTest::newRow("two levels") << "本期应还|本金" << 2 << QStringList{"本期应还", "本金"};
        QTest::newRow("last part repeated")
            << "本期应还|本金" << 3 << QStringList{"本期应还", "本金", "本金"};
        // An empty leading part is kept as an empty string, not dropped.
        QTest::newRow("empty part") << "|本金" << 2 << QStringList{"", "本金"};
    }
    void partsPerLevel()
    {
        QFETCH(QString, caption);
        QFETCH(int, levels);
        QFETCH(QStringList, parts);
        QCOMPARE(titleParts(caption, levels), parts);
    }

    void levelCounts()
    {
        QCOMPARE(titleLevelCount(QStringLiteral("借贷单号")), 1);
        QCOMPARE(titleLevelCount(QStringLiteral("a|b|c")), 3);
        QCOMPARE(titleLevelCount(QStringList{"借贷单号", "本期应还|本金"}), 2);
        // An empty caption list still counts as one level.
        QCOMPARE(titleLevelCount(QStringList{}), 1);
    }

    void blocksMergeSharedUpperTitles()
    {
        const QStringList captions{"借贷单号",      "本期应还|本金",     "本期应还|利息",
                                   "本期应还|合计", "最近应还|约定日期", "备注"};
        // Each block reads as first column, column span, level, level span, text. A one-part
        // caption spans both levels. The three adjacent captions sharing an upper title merge into
        // one block three columns wide.
        const QList<TitleBlock> expected{
            {0, 1, 0, 2, "借贷单号"}, {1, 3, 0, 1, "本期应还"}, {4, 1, 0, 1, "最近应还"},
            {5, 1, 0, 2, "备注"},     {1, 1, 1, 1, "本金"},     {2, 1, 1, 1, "利息"},
            {3, 1, 1, 1, "合计"},     {4, 1, 1, 1, "约定日期"},
        };
        QCOMPARE(titleBlocks(captions, 2), expected);
    }

    void blocksDoNotMergeAcrossADifferentUpperTitle()
    {
        const QStringList captions{"本金|到期", "利息|到期", "本金|余额"};
        // Equal upper titles merge only when they are adjacent, so the first and third stay
        // separate; equal lower titles under different upper titles stay separate too.
        const QList<TitleBlock> expected{
            {0, 1, 0, 1, "本金"}, {1, 1, 0, 1, "利息"}, {2, 1, 0, 1, "本金"},
            {0, 1, 1, 1, "到期"}, {1, 1, 1, 1, "到期"}, {2, 1, 1, 1, "余额"},
        };
        QCOMPARE(titleBlocks(captions, 2), expected);
    }

    void singleLevelHeading()
    {
        // At a single level, equal neighbouring captions do not merge.
        const QList<TitleBlock> expected{{0, 1, 0, 1, "a"}, {1, 1, 0, 1, "a"}};
        QCOMPARE(titleBlocks({"a", "a"}, 1), expected);
    }
};

QTEST_APPLESS_MAIN(TestGridTitle)
#include "tst_gridtitle.moc"
