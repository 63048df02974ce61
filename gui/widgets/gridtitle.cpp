/*
 * Splits "|"-separated captions into levels and turns a row of captions into the blocks a heading
 * draws. titleBlocks gets each caption's level count and parts from the two helpers. It then walks
 * the levels from the top and the columns from left to right, either widening the previous block
 * or starting a new one.
 */
#include "gui/widgets/gridtitle.h"

#include <algorithm>

namespace lend {

int titleLevelCount(const QString &caption)
{
    // For example, "a|b|c" has 3 levels.
    return static_cast<int>(caption.count(u'|')) + 1;
}

int titleLevelCount(const QStringList &captions)
{
    int levels = 1;
    for (const QString &caption : captions)
        levels = std::max(levels, titleLevelCount(caption));
    return levels;
}

QStringList titleParts(const QString &caption, int levels)
{
    QStringList parts;
    QString rest = caption;
    // Parts beyond `levels` are dropped: "A|B|C" at 2 levels gives "A" and "B".
    for (int level = 0; level < levels; ++level) {
        const qsizetype bar = rest.indexOf(u'|');
        if (bar < 0) {
            parts.append(rest);
        } else {
            parts.append(rest.left(bar));
            rest = rest.mid(bar + 1);
        }
    }
    return parts;
}

QList<TitleBlock> titleBlocks(const QStringList &captions, int levels)
{
    QList<QStringList> parts;
    QList<int> ownLevels;
    for (const QString &caption : captions) {
        ownLevels.append(std::min(titleLevelCount(caption), levels));
        parts.append(titleParts(caption, levels));
    }
    const auto sharesUpperLevels = [&](int a, int b, int level) {
        if (level >= ownLevels[a] - 1 || level >= ownLevels[b] - 1)
            return false;
        for (int l = 0; l <= level; ++l) {
            if (parts[a][l] != parts[b][l])
                return false;
        }
        return true;
    };

    QList<TitleBlock> blocks;
    for (int level = 0; level < levels; ++level) {
        for (int column = 0; column < captions.size(); ++column) {
            const int lastLevel = ownLevels[column] - 1;
            if (level > lastLevel)
                continue;
            // A merge requires the left neighbour to continue below this level as well, so that
            // neighbour made or widened a block on this level just before, and blocks.last() is
            // that block. For example, "本期应还|本金" and "本期应还|利息" give one level-0 block spanning 2
            // columns and two level-1 blocks.
            if (level < lastLevel && column > 0 && sharesUpperLevels(column - 1, column, level)) {
                ++blocks.last().columnCount;
                continue;
            }
            // A caption's last part reaches down to the bottom level. At 3 levels, a one-part
            // caption gives a single block at level 0 with levelCount 3.
            const int span = level == lastLevel ? levels - level : 1;
            blocks.append({column, 1, level, span, parts[column][level]});
        }
    }
    return blocks;
}

} // namespace lend
