/*
 * Parses update-list entries by position: the kind sits before the first ']' and tab-separated
 * fields follow it. select keeps the entries newer than an installed release, with duplicates
 * removed by selectionKey. splitScript and the local-name helpers serve the installer and the
 * packager. Names are turned to '/' separators before they are checked or joined into paths.
 */
#include "core/services/updatelist.h"

#include "core/common/gbk.h"

#include <QDir>
#include <QRegularExpression>

namespace lend {

namespace {
const QChar kTab = u'\t';
} // namespace

QString UpdateEntry::kind() const
{
    const qsizetype close = m_text.indexOf(u']');
    if (!m_text.startsWith(u'[') || close < 0)
        return QString();
    // For "[sql]a.sql", close is 4, and mid(1, 3) gives "sql", which becomes "SQL".
    return m_text.mid(1, close - 1).toUpper();
}

bool UpdateEntry::isDownloaded() const
{
    const QString k = kind();
    return k == QLatin1String("CLIENT") || k == QLatin1String("SQL");
}

QString UpdateEntry::localName() const
{
    const qsizetype close = m_text.indexOf(u']');
    // Without a ']', close is -1 and mid(0) takes the whole text. A missing tab field comes back
    // empty, so an entry without tabs has an empty remoteName and sha256.
    return m_text.mid(close + 1).section(kTab, 0, 0);
}

QString UpdateEntry::remoteName() const
{
    const qsizetype close = m_text.indexOf(u']');
    return m_text.mid(close + 1).section(kTab, 1, 1);
}

QString UpdateEntry::sha256() const
{
    const qsizetype close = m_text.indexOf(u']');
    return m_text.mid(close + 1).section(kTab, 2, 2).trimmed();
}

QString UpdateEntry::selectionKey() const
{
    const qsizetype close = m_text.indexOf(u']');
    const QString afterKind = m_text.mid(close + 1);
    const qsizetype firstTab = afterKind.indexOf(kTab);
    const qsizetype secondTab = firstTab < 0 ? -1 : afterKind.indexOf(kTab, firstTab + 1);
    // Without a second tab there is no hash field, and the entry is its own key. For
    // "[SQL]a\tb\th", close is 4 and secondTab is 3 within afterKind, so left(8) gives
    // "[SQL]a\tb".
    return secondTab < 0 ? m_text : m_text.left(close + 1 + secondTab);
}

QString UpdateEntry::withSha256(const QString &hash) const
{
    // The key already drops any old hash, so calling this on a signed entry replaces the hash
    // instead of adding a field.
    return selectionKey() + kTab + hash;
}

namespace UpdateList {

UpdateSelection select(const QStringList &lines, const QString &installed)
{
    UpdateSelection selection;
    // newest starts at the installed release, so newRelease only changes when some line compares
    // greater.
    QByteArray newest = toGb18030(installed);
    selection.newRelease = installed;
    QStringList keys;
    // Walking backwards lets the last line for a key win, and entries are appended in reverse list
    // order.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString &line = lines.at(i);
        const QString release = line.left(kReleaseLength);
        const QByteArray releaseBytes = toGb18030(release);
        const UpdateEntry entry(line.mid(kReleaseLength));
        // The compare is on encoded bytes, not numbers, so "A2" is greater than "A10" because '2'
        // is greater than '1'.
        if (releaseBytes > toGb18030(installed) && !keys.contains(entry.selectionKey())) {
            keys.append(entry.selectionKey());
            selection.entries.append(entry);
        }
        if (releaseBytes > newest) {
            newest = releaseBytes;
            selection.newRelease = release;
        }
    }
    return selection;
}

QStringList splitScript(const QStringList &lines)
{
    QStringList commands;
    QString buffer;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // The GO line itself is dropped; a GO right after another GO appends an empty command.
        if (line.trimmed().toUpper() == QLatin1String("GO")) {
            commands.append(buffer);
            buffer.clear();
            continue;
        }
        buffer += line + QLatin1String("\r\n");
        // The tail is added only at the last line, so a script ending in GO adds nothing more and
        // trailing blank text is dropped.
        if (i == lines.size() - 1 && !buffer.trimmed().isEmpty())
            commands.append(buffer);
    }
    return commands;
}

QString localPath(const QString &localName)
{
    QString path = localName;
    path.replace(u'\\', u'/');
    return path;
}

bool isSafeLocalName(const QString &localName)
{
    const QString path = localPath(localName);
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    // The check runs on the '/' form, so "\x" and "C:x" are both refused.
    if (path.trimmed().isEmpty() || path.startsWith(u'/') || drive.match(path).hasMatch())
        return false;
    const QStringList parts = path.split(u'/');
    // Only whole ".." parts are refused; a name such as "a..b" passes.
    if (parts.contains(QStringLiteral("..")))
        return false;
    const QString cleaned = QDir::cleanPath(path);
    // A name such as "./" cleans to "." and is refused as the folder itself.
    return !cleaned.isEmpty() && cleaned != QLatin1String(".");
}

} // namespace UpdateList

} // namespace lend
