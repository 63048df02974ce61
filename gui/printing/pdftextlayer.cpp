#include "gui/printing/pdftextlayer.h"

#include <QFile>
#include <QRegularExpression>

namespace lend {

char16_t textLayerCharacter(char16_t code)
{
    if (code == u'\t')
        return u' ';
    // CJK Radicals Supplement and Kangxi Radicals.
    if (code >= 0x2E80 && code <= 0x2FDF) {
        const QString compatible = QString(QChar(code)).normalized(QString::NormalizationForm_KC);
        if (compatible.size() == 1)
            return compatible.at(0).unicode();
    }
    return code;
}

namespace {

// Replaces each "<XXXX>" of `part` whose character is to be corrected.
int repairCodes(QByteArray &part)
{
    static const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    int changed = 0;
    const QString text = QString::fromLatin1(part);
    auto it = code.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const char16_t from = char16_t(m.captured(1).toUShort(nullptr, 16));
        const char16_t to = textLayerCharacter(from);
        if (to == from)
            continue;
        const QByteArray hex = QByteArray::number(uint(to), 16).toUpper().rightJustified(4, '0');
        part.replace(m.capturedStart(1), 4, hex);
        ++changed;
    }
    return changed;
}

// Within a ToUnicode map, a "bfchar" line is "<source> <character>" and a "bfrange" line
// "<first> <last> <character>" or "<first> <last> [<character> …]": only the characters
// are corrected, never the source codes before them.
int repairSection(QByteArray &pdf, qsizetype begin, qsizetype end, int sourceCodes)
{
    int changed = 0;
    qsizetype lineStart = begin;
    while (lineStart < end) {
        qsizetype lineEnd = pdf.indexOf('\n', lineStart);
        if (lineEnd < 0 || lineEnd > end)
            lineEnd = end;
        qsizetype valuesStart = lineStart;
        for (int skip = 0; skip < sourceCodes && valuesStart >= 0; ++skip) {
            valuesStart = pdf.indexOf('>', valuesStart);
            if (valuesStart >= 0)
                ++valuesStart;
        }
        if (valuesStart >= 0 && valuesStart < lineEnd) {
            QByteArray values = pdf.mid(valuesStart, lineEnd - valuesStart);
            const int n = repairCodes(values);
            if (n > 0) {
                pdf.replace(valuesStart, values.size(), values);
                changed += n;
            }
        }
        lineStart = lineEnd + 1;
    }
    return changed;
}

int repairSections(QByteArray &pdf, const QByteArray &begin, const QByteArray &end,
                   int sourceCodes)
{
    int changed = 0;
    qsizetype from = 0;
    while ((from = pdf.indexOf(begin, from)) >= 0) {
        const qsizetype first = pdf.indexOf('\n', from);
        const qsizetype last = pdf.indexOf(end, from);
        if (first < 0 || last < 0)
            break;
        changed += repairSection(pdf, first + 1, last, sourceCodes);
        from = last + end.size();
    }
    return changed;
}

} // namespace

int repairTextLayer(QByteArray &pdf)
{
    return repairSections(pdf, "beginbfrange", "endbfrange", 2) +
           repairSections(pdf, "beginbfchar", "endbfchar", 1);
}

bool repairTextLayerOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray pdf = file.readAll();
    file.close();
    if (repairTextLayer(pdf) == 0)
        return true;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(pdf) == pdf.size();
}

} // namespace lend
