/*
 * Turns result values into the three output formats. A Cell keeps a kind, a display text and a
 * number, and renders itself three ways: forPeople for tables and field lines, forPrograms for
 * CSV, and json for JSON. writeTable measures every title and cell in terminal columns before
 * padding. writeCsv quotes through csvField, and jsonArray and jsonFields build JSON by hand from
 * jsonObject, jsonString and jsonNumber. Messages pass through asLines so that carriage returns
 * become line feeds.
 */
#include "cli/output.h"

#include "core/common/money.h"

#include <cmath>

namespace lend::cli {

namespace {

bool isWide(char32_t c)
{
    // Code points inside these ranges count as two terminal columns; every other code point counts
    // as one.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

QString padded(const QString &text, int width, bool right)
{
    // A text already wider than the column gets no fill rather than negative padding; for example,
    // width 6 with a text 4 columns wide gets two spaces.
    const QString fill(std::max(0, width - displayWidth(text)), u' ');
    return right ? fill + text : text + fill;
}

} // namespace

QString csvField(const QString &text)
{
    // Text with no comma, quote, CR or LF is written as it is; a"b,c becomes "a""b,c".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QStringList formatNames()
{
    return {QStringLiteral("table"), QStringLiteral("csv"), QStringLiteral("json")};
}

Cell Cell::text(const QString &value)
{
    return Cell(Kind::Text, value, 0);
}

Cell Cell::integer(qint64 value, const QString &shown)
{
    // The integer is kept in the double field, and shown becomes the text for people.
    return Cell(Kind::Integer, shown, static_cast<double>(value));
}

Cell Cell::amount(double yuan)
{
    return Cell(Kind::Amount, QString(), yuan);
}

Cell Cell::decimal(double value, int decimals)
{
    // decimal shares the Amount kind, so it is numeric and right-aligned; only its count of
    // decimals for people differs.
    return Cell(Kind::Amount, QString(), value, decimals);
}

Cell Cell::flag(bool value, const QString &shown)
{
    // The flag is stored as 1 or 0; the text for people is whatever shown holds, so an empty shown
    // prints blank in tables.
    return Cell(Kind::Flag, shown, value ? 1 : 0);
}

Cell Cell::amount(std::optional<double> yuan)
{
    // A missing amount has its own kind: blank for people and CSV, null in JSON, and still numeric
    // for alignment.
    return yuan ? amount(*yuan) : Cell(Kind::Missing, QString(), 0);
}

QString Cell::forPeople() const
{
    switch (m_kind) {
    case Kind::Text:
        return m_text;
    case Kind::Integer:
        // An integer without shown text falls back to its plain digits.
        return m_text.isEmpty() ? forPrograms() : m_text;
    case Kind::Amount:
        // Plain amounts use the constructor's default of two decimals; decimal cells use their own
        // count.
        return formatFixed(m_number, m_decimals);
    case Kind::Missing:
        return {};
    case Kind::Flag:
        return m_text;
    }
    return {};
}

QString Cell::forPrograms() const
{
    switch (m_kind) {
    case Kind::Text:
        return m_text;
    case Kind::Integer:
        // The stored double is cast back to qint64 so it prints without a fractional part.
        return QString::number(static_cast<qint64>(m_number));
    case Kind::Amount:
        return shortestText(m_number);
    case Kind::Missing:
        return {};
    case Kind::Flag:
        // Any nonzero stored number reads true.
        return m_number != 0 ? QStringLiteral("true") : QStringLiteral("false");
    }
    return {};
}

QString Cell::json() const
{
    switch (m_kind) {
    case Kind::Text:
        return jsonString(m_text);
    case Kind::Integer:
        return forPrograms();
    case Kind::Amount:
        // jsonNumber turns infinities and NaN into null; other amounts print the same shortest
        // text as in CSV.
        return jsonNumber(m_number);
    case Kind::Missing:
        return QStringLiteral("null");
    case Kind::Flag:
        return forPrograms();
    }
    return {};
}

int displayWidth(const QString &text)
{
    int width = 0;
    // This counts UCS-4 code points, so a surrogate pair is measured as one character, not two.
    for (const char32_t c : text.toUcs4())
        width += isWide(c) ? 2 : 1;
    return width;
}

void writeTable(QTextStream &out, const Rows &rows)
{
    const qsizetype count = rows.columns.size();
    // widths and right are indexed by column; every row must have at least as many cells as there
    // are columns.
    QList<int> widths(count, 0);
    QList<bool> right(count, false);
    for (qsizetype c = 0; c < count; ++c)
        widths[c] = displayWidth(rows.columns.at(c).title);
    for (const auto &row : rows.rows) {
        for (qsizetype c = 0; c < count; ++c) {
            widths[c] = std::max(widths[c], displayWidth(row.at(c).forPeople()));
            // A column is right-aligned once any row has a numeric cell in it; titles never affect
            // alignment.
            right[c] = right[c] || row.at(c).isNumeric();
        }
    }
    auto writeLine = [&](const QStringList &texts) {
        QStringList cells;
        for (qsizetype c = 0; c < count; ++c)
            cells << padded(texts.at(c), widths[c], right[c]);
        QString line = cells.join(QStringLiteral("  "));
        // Trailing spaces left by padding the last column are removed from each line.
        while (line.endsWith(u' '))
            line.chop(1);
        out << line << '\n';
    };
    QStringList titles;
    for (const Column &column : rows.columns)
        titles << column.title;
    writeLine(titles);
    for (const auto &row : rows.rows) {
        QStringList texts;
        for (const Cell &cell : row)
            texts << cell.forPeople();
        writeLine(texts);
    }
}

void writeCsv(QTextStream &out, const Rows &rows)
{
    QStringList keys;
    for (const Column &column : rows.columns)
        keys << csvField(column.key);
    // The CSV header uses column keys, not titles, and is written even when there are no rows.
    out << keys.join(u',') << '\n';
    for (const auto &row : rows.rows) {
        QStringList fields;
        for (const Cell &cell : row)
            fields << csvField(cell.forPrograms());
        out << fields.join(u',') << '\n';
    }
}

QString jsonArray(const Rows &rows)
{
    QStringList objects;
    for (const auto &row : rows.rows) {
        QList<QPair<QString, QString>> members;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            members.append({rows.columns.at(c).key, row.at(c).json()});
        objects << jsonObject(members);
    }
    return u'[' + objects.join(u',') + u']';
}

void writeFields(QTextStream &out, const QList<Field> &fields)
{
    for (const Field &field : fields)
        out << field.title << QStringLiteral("：") << field.value.forPeople() << '\n';
}

QString jsonFields(const QList<Field> &fields)
{
    QList<QPair<QString, QString>> members;
    for (const Field &field : fields)
        members.append({field.key, field.value.json()});
    return jsonObject(members);
}

QString asLines(const QString &message)
{
    QString text = message;
    // CRLF is replaced before a lone CR, so each pair becomes one line break, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void writeMessage(QTextStream &out, Format format, const QString &key, const QString &message)
{
    // Only JSON wraps the message in an object under key; table and CSV print the plain lines.
    if (format == Format::Json)
        out << jsonObject({{key, jsonString(message)}}) << '\n';
    else
        out << asLines(message) << '\n';
}

QString jsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\b':
            out += QStringLiteral("\\b");
            break;
        case u'\f':
            out += QStringLiteral("\\f");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (ch.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += ch;
        }
    }
    out += u'"';
    return out;
}

QString jsonNumber(double value)
{
    return std::isfinite(value) ? shortestText(value) : QStringLiteral("null");
}

QString jsonObject(const QList<QPair<QString, QString>> &members)
{
    QStringList parts;
    for (const auto &[name, value] : members)
        parts << jsonString(name) + u':' + value;
    return u'{' + parts.join(u',') + u'}';
}

} // namespace lend::cli
