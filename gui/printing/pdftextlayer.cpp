/*
 * Works around the PDF text layer in two phases. While painting, drawPrintText places text itself,
 * drawing each line as digit and non-digit runs one after another, and can record every character
 * drawn. After the file is written, TextLayerCharacters maps each character code found in a
 * ToUnicode map back to a drawn character sharing its glyph. The repair functions scan the file's
 * bfrange and bfchar sections and rewrite only four-hex-digit character codes, in place, so the
 * file's length never changes.
 */
#include "gui/printing/pdftextlayer.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

namespace lend {

namespace {

bool isDigitRun(QChar c)
{
    return c.isDigit();
}

QList<QString> digitRuns(const QString &text)
{
    QList<QString> runs;
    // Cuts the text into maximal runs of one kind. For example, "D2011-A" gives "D", "2011" and
    // "-A".
    for (qsizetype i = 0; i < text.size();) {
        const bool digits = isDigitRun(text.at(i));
        qsizetype j = i + 1;
        while (j < text.size() && isDigitRun(text.at(j)) == digits)
            ++j;
        runs << text.mid(i, j - i);
        i = j;
    }
    return runs;
}

// One line at `left`, the runs one after the other.
void drawRuns(QPainter &painter, double left, const QRectF &rect, int verticalFlags,
              const QString &line)
{
    const QFontMetricsF metrics(painter.font());
    double x = left;
    for (const QString &run : digitRuns(line)) {
        const double width = metrics.horizontalAdvance(run);
        // Each box is one unit wider than its run so rounding cannot clip the last glyph, while x
        // advances by the exact width so the runs meet as one string.
        painter.drawText(QRectF(x, rect.top(), width + 1, rect.height()),
                         verticalFlags | Qt::AlignLeft | Qt::TextDontClip, run);
        x += width;
    }
}

double lineLeft(const QRectF &rect, int flags, double width)
{
    // Right alignment wins over centring; left is the fallback.
    if (flags & Qt::AlignRight)
        return rect.right() - width;
    if (flags & Qt::AlignHCenter)
        return rect.left() + (rect.width() - width) / 2;
    return rect.left();
}

} // namespace

void drawPrintText(QPainter &painter, const QRectF &rect, int flags, const QString &text,
                   QString *drawn)
{
    // The whole text is recorded, including wrapped lines that later do not fit in the rectangle.
    if (drawn)
        *drawn += text;
    const QFontMetricsF metrics(painter.font());
    const int vertical = flags & Qt::AlignVertical_Mask;
    if (!(flags & Qt::TextWordWrap)) {
        // Unwrapped text is one line placed by its full advance; vertical alignment is left to
        // drawText inside rect.
        drawRuns(painter, lineLeft(rect, flags, metrics.horizontalAdvance(text)), rect, vertical,
                 text);
        return;
    }
    // Wrapped text: the lines as the layout breaks them, from the top of the rectangle.
    QTextLayout layout(text, painter.font());
    layout.beginLayout();
    double y = rect.top();
    while (true) {
        QTextLine line = layout.createLine();
        // Drawing stops when the layout runs out of text or the next line would pass the bottom by
        // more than half a pixel.
        if (!line.isValid() || y + metrics.height() > rect.bottom() + 0.5)
            break;
        // Setting the width lays the line out; textStart and textLength are read only after this.
        line.setLineWidth(rect.width());
        const QString part = text.mid(line.textStart(), line.textLength());
        const QRectF row(rect.left(), y, rect.width(), metrics.height());
        // Each wrapped line is placed by its own natural width, so centring and right alignment
        // apply line by line.
        drawRuns(painter, lineLeft(row, flags, line.naturalTextWidth()), row, Qt::AlignTop, part);
        y += metrics.height();
    }
    layout.endLayout();
}

TextLayerCharacters::TextLayerCharacters(const QString &drawn, const QList<QRawFont> &fonts)
    : m_fonts(fonts)
{
    // Characters are kept as UTF-16 code units, so one outside the BMP is stored as its two
    // surrogates.
    for (const QChar c : drawn)
        m_drawn.insert(c.unicode());
    for (const QRawFont &font : m_fonts) {
        QHash<quint32, char16_t> byGlyph;
        for (const char16_t c : std::as_const(m_drawn)) {
            const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(c)));
            // Only characters with exactly one real glyph are indexed, glyph 0 being the missing
            // glyph. When two drawn characters share a glyph, one of them is kept.
            if (glyphs.size() == 1 && glyphs.first() != 0)
                byGlyph.insert(glyphs.first(), c);
        }
        m_byGlyph << byGlyph;
    }
}

char16_t TextLayerCharacters::operator()(char16_t code) const
{
    // Tabs are turned into spaces.
    if (code == u'\t')
        return u' ';
    // A character that was drawn is already right.
    if (m_drawn.contains(code))
        return code;
    // A code never drawn becomes the drawn character with the same glyph, searched font by font in
    // the given order.
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        const QList<quint32> glyphs = m_fonts[i].glyphIndexesForString(QString(QChar(code)));
        if (glyphs.size() == 1 && glyphs.first() != 0) {
            if (const auto found = m_byGlyph[i].find(glyphs.first()); found != m_byGlyph[i].end())
                return found.value();
        }
    }
    // CJK Radicals Supplement and Kangxi Radicals: their ideographs.
    if (code >= 0x2E80 && code <= 0x2FDF) {
        // Compatibility normalisation turns a radical into its ideograph when it yields a single
        // character.
        const QString compatible = QString(QChar(code)).normalized(QString::NormalizationForm_KC);
        if (compatible.size() == 1)
            return compatible.at(0).unicode();
    }
    // When no rule applies the code comes back unchanged, which repairCodes counts as no change.
    return code;
}

namespace {

// Replaces each "<XXXX>" of `part` whose character is to be corrected.
int repairCodes(QByteArray &part, const TextLayerCharacters &characters)
{
    // Only four-digit codes match, so longer codes such as eight-digit surrogate pairs are left
    // alone.
    static const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    int changed = 0;
    // Latin-1 gives one character per byte, so the match offsets are byte offsets into part.
    const QString text = QString::fromLatin1(part);
    auto it = code.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const char16_t from = char16_t(m.captured(1).toUShort(nullptr, 16));
        const char16_t to = characters(from);
        if (to == from)
            continue;
        // Upper case, padded to four digits, keeps the code's length. For example, 0x3B1 becomes
        // "03B1".
        const QByteArray hex = QByteArray::number(uint(to), 16).toUpper().rightJustified(4, '0');
        part.replace(m.capturedStart(1), 4, hex);
        ++changed;
    }
    return changed;
}

// Within a ToUnicode map, a "bfchar" line is "<source> <character>" and a "bfrange" line
// "<first> <last> <character>" or "<first> <last> [<character> …]": only the characters
// are corrected, never the source codes before them.
int repairSection(QByteArray &pdf, qsizetype begin, qsizetype end, int sourceCodes,
                  const TextLayerCharacters &characters)
{
    int changed = 0;
    qsizetype lineStart = begin;
    while (lineStart < end) {
        qsizetype lineEnd = pdf.indexOf('\n', lineStart);
        // The section's last line may not end in a newline before end.
        if (lineEnd < 0 || lineEnd > end)
            lineEnd = end;
        qsizetype valuesStart = lineStart;
        // Moves past the '>' of each source code. For example, "<0001> <0003> <4E00>" with two
        // codes leaves " <4E00>". The search may run beyond the line, which the check below
        // catches.
        for (int skip = 0; skip < sourceCodes && valuesStart >= 0; ++skip) {
            valuesStart = pdf.indexOf('>', valuesStart);
            if (valuesStart >= 0)
                ++valuesStart;
        }
        // A line with too few source codes, such as a blank one, is left untouched.
        if (valuesStart >= 0 && valuesStart < lineEnd) {
            QByteArray values = pdf.mid(valuesStart, lineEnd - valuesStart);
            const int n = repairCodes(values, characters);
            if (n > 0) {
                // values keeps its length, so this replace moves no later byte.
                pdf.replace(valuesStart, values.size(), values);
                changed += n;
            }
        }
        lineStart = lineEnd + 1;
    }
    return changed;
}

int repairSections(QByteArray &pdf, const QByteArray &begin, const QByteArray &end, int sourceCodes,
                   const TextLayerCharacters &characters)
{
    int changed = 0;
    qsizetype from = 0;
    while ((from = pdf.indexOf(begin, from)) >= 0) {
        // The section body starts on the line after the begin keyword.
        const qsizetype first = pdf.indexOf('\n', from);
        const qsizetype last = pdf.indexOf(end, from);
        if (first < 0 || last < 0)
            break;
        changed += repairSection(pdf, first + 1, last, sourceCodes, characters);
        // The search resumes after this section's end keyword.
        from = last + end.size();
    }
    return changed;
}

} // namespace

int repairTextLayer(QByteArray &pdf, const TextLayerCharacters &characters)
{
    // Returns the number of codes changed in both kinds of section together.
    return repairSections(pdf, "beginbfrange", "endbfrange", 2, characters) +
           repairSections(pdf, "beginbfchar", "endbfchar", 1, characters);
}

bool repairTextLayerOfFile(const QString &path, const TextLayerCharacters &characters)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray pdf = file.readAll();
    file.close();
    // A file with nothing to change is not rewritten.
    if (repairTextLayer(pdf, characters) == 0)
        return true;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The file is truncated and written whole; a short write gives false.
    return file.write(pdf) == pdf.size();
}

} // namespace lend
