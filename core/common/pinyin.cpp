#include "core/common/pinyin.h"

#include "core/common/gbk.h"
#include "core/common/pinyintable.h"

#include <array>

namespace lend {

namespace {

struct LetterRange
{
    int from;
    int to;
    char letter;
};

// First-level characters by reading: each range runs from the first to the last code of a
// letter. B2CE (read can or shen) is taken as S although it sits inside the C range.
constexpr std::array<LetterRange, 25> firstLevelRanges{{
    {0xB0A1, 0xB0C4, 'A'}, {0xB0C5, 0xB2C0, 'B'}, {0xB2C1, 0xB2CD, 'C'}, {0xB2CE, 0xB2CE, 'S'},
    {0xB2CF, 0xB4ED, 'C'}, {0xB4EE, 0xB6E9, 'D'}, {0xB6EA, 0xB7A1, 'E'}, {0xB7A2, 0xB8C0, 'F'},
    {0xB8C1, 0xB9FD, 'G'}, {0xB9FE, 0xBBF6, 'H'}, {0xBBF7, 0xBFA5, 'J'}, {0xBFA6, 0xC0AB, 'K'},
    {0xC0AC, 0xC2E7, 'L'}, {0xC2E8, 0xC4C2, 'M'}, {0xC4C3, 0xC5B5, 'N'}, {0xC5B6, 0xC5BD, 'O'},
    {0xC5BE, 0xC6D9, 'P'}, {0xC6DA, 0xC8BA, 'Q'}, {0xC8BB, 0xC8F5, 'R'}, {0xC8F6, 0xCBF9, 'S'},
    {0xCBFA, 0xCDD9, 'T'}, {0xCDDA, 0xCEF3, 'W'}, {0xCEF4, 0xD1B8, 'X'}, {0xD1B9, 0xD4D0, 'Y'},
    {0xD4D1, 0xD7FE, 'Z'},
}};

constexpr int firstTrail = 0xA1;
constexpr int lastTrail = 0xFE;

const LetterRange *rangeOf(int code)
{
    for (const LetterRange &range : firstLevelRanges) {
        if (code >= range.from && code <= range.to)
            return &range;
    }
    return nullptr;
}

char firstLevelInitial(int lead, int trail)
{
    // The lead byte decides first: when all its codes lie in one range, that range's letter
    // holds for any trail byte; only a lead byte shared by two letters looks at the trail.
    const LetterRange *range = rangeOf(lead * 256 + firstTrail);
    if (range->to >= lead * 256 + lastTrail)
        return range->letter;
    if (trail < firstTrail || trail > lastTrail)
        return 0;
    return rangeOf(lead * 256 + trail)->letter;
}

} // namespace

char pinyinInitial(unsigned char lead, unsigned char trail)
{
    if (lead >= 0xB0 && lead <= 0xD7)
        return firstLevelInitial(lead, trail);
    if (lead >= 0xD8 && lead <= 0xF7 && trail >= firstTrail && trail <= lastTrail)
        return secondLevelInitials[lead - 0xD8][trail - firstTrail];
    return 0;
}

QByteArray pinyinInitialsGbk(const QByteArray &gbk)
{
    const auto byteAt = [&gbk](qsizetype i) { return static_cast<unsigned char>(gbk.at(i)); };
    const auto isDigit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
    const auto isLead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
    QByteArray result;
    qsizetype i = 0;
    while (i < gbk.size() - 1) {
        const unsigned char lead = byteAt(i);
        const unsigned char second = byteAt(i + 1);
        if (isLead(lead) && isDigit(second) && i + 3 < gbk.size() && isLead(byteAt(i + 2)) &&
            isDigit(byteAt(i + 3))) {
            result += gbk.mid(i, 4); // a four-byte GB18030 character: none of GBK's
            i += 4;
        } else if (lead >= 0xA0) {
            const char letter = pinyinInitial(lead, second);
            if (letter != 0)
                result += letter;
            i += 2;
        } else if (lead >= 0x81) {
            result += gbk.mid(i, 2); // a GBK extension character
            i += 2;
        } else {
            result += gbk.at(i);
            ++i;
        }
    }
    if (i == gbk.size() - 1)
        result += gbk.at(i);
    return result;
}

QString pinyinInitials(const QString &text)
{
    return fromGb18030(pinyinInitialsGbk(toGb18030(text)));
}

} // namespace lend
