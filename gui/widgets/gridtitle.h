// Multi-level column titles. A title is one caption with "|" between its levels; the grid's
// heading has as many levels as the caption with the most parts. Shared by the grid's own
// heading and the printed heading, so both split and merge titles alike.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lend {

// Levels of one caption: its count of "|" plus one (GetMaxTitleRow).
int titleLevelCount(const QString &caption);
// The largest level count of the captions; 1 when there are none.
int titleLevelCount(const QStringList &captions);

// The caption's text at each of `levels` levels: the parts in order, and once they run out
// the last part again, so "借贷单号" stands on every level and "本期应还|本金" gives
// "本期应还" over "本金".
QStringList titleParts(const QString &caption, int levels);

// One drawn cell of a heading: a caption part spanning neighbouring columns that share it
// (upper levels) and reaching down to the bottom level when it is the caption's last part.
struct TitleBlock
{
    int firstColumn = 0; // position in the captions given, not a grid column index
    int columnCount = 1;
    int firstLevel = 0; // 0 = top
    int levelCount = 1;
    QString text;
    bool operator==(const TitleBlock &) const = default;
};

// The blocks of a heading of `levels` levels over columns shown side by side with these
// captions. Neighbours merge on a level when all their parts up to that level are equal and
// neither caption ends there.
QList<TitleBlock> titleBlocks(const QStringList &captions, int levels);

} // namespace lend
