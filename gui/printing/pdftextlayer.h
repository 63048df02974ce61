// Text in the PDF files we write, so that searching and copying give it back as shown. Qt's PDF
// writer records for every glyph the first character of the font that maps to it, and none for
// a glyph reached only through shaping. With Noto Sans CJK that turns 金, 日, 月 and 页 into the
// look-alike radicals ⾦ ⽇ ⽉ ⻚, 户 into ⼾, a space into a tab, and drops the digits of a run
// that also holds Latin letters ("D2011" reads "D"). Two measures against it:
//   - drawPrintText draws digits apart from letters, so every digit keeps its mapped glyph;
//   - after writing, repairTextLayer rewrites the character of each glyph the file maps to one
//     that was never drawn into the drawn character with the same glyph (a radical without
//     such a character into its compatibility ideograph), in place: every code keeps its
//     length, so no offset of the file moves.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <QSet>
#include <QString>

class QPainter;

namespace lend {

// Draws `text` into `rect` as QPainter::drawText(rect, flags, text) would (alignment, word
// wrap), each run of digits on its own; adds the characters drawn to `drawn` when given.
void drawPrintText(QPainter &painter, const QRectF &rect, int flags, const QString &text,
                   QString *drawn = nullptr);

// The character a text layer should give for a glyph the writer mapped to `code`.
class TextLayerCharacters
{
public:
    // `drawn`: every character drawn; `fonts`: the fonts they were drawn in.
    TextLayerCharacters(const QString &drawn, const QList<QRawFont> &fonts);

    char16_t operator()(char16_t code) const;

private:
    QSet<char16_t> m_drawn;
    QList<QRawFont> m_fonts;
    QList<QHash<quint32, char16_t>> m_byGlyph; // per font: glyph of each drawn character
};

// Rewrites the characters of every ToUnicode map in `pdf`; returns how many it changed.
int repairTextLayer(QByteArray &pdf, const TextLayerCharacters &characters);
// The same on a file; false when it cannot be read or written.
bool repairTextLayerOfFile(const QString &path, const TextLayerCharacters &characters);

} // namespace lend
