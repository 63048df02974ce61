// The text layer of the PDF files Qt writes. Its writer records, for every glyph, the first
// character of the font that draws with it; Noto Sans CJK draws many ideographs with the glyph
// of a Kangxi radical of lower code (金 with ⾦ U+2FA6, 日 with ⽇, 月 with ⽉) and a space with
// the glyph of the tab, so a search for "金额" finds nothing and copied text is wrong. The
// mappings are corrected in place: each code is replaced by one of the same length, so no
// offset of the file moves.
#pragma once

#include <QByteArray>
#include <QString>

namespace lend {

// The character a PDF text layer should give for `code`: the ideograph of a radical (its
// compatibility form), a space for a tab, otherwise `code` itself.
char16_t textLayerCharacter(char16_t code);

// Rewrites the character codes of every ToUnicode map in `pdf`; returns how many it changed.
int repairTextLayer(QByteArray &pdf);
// The same on a file; false when it cannot be read or written.
bool repairTextLayerOfFile(const QString &path);

} // namespace lend
