// The update list UpdateCnt.txt and the scripts it names, as text: which entries an
// installation still needs, what each entry says, which local names are safe to write, and
// how a script splits into commands at its "GO" lines.
//
// A list line is a ten-character release followed by the entry: "[CLIENT]" or "[SQL]", the
// local name, a tab, the remote name, and (on signed lists) a tab and the SHA-256 of the file.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lend {

class UpdateEntry
{
public:
    explicit UpdateEntry(QString text) : m_text(std::move(text)) {}

    // The line without its release characters, as the list holds it.
    const QString &text() const { return m_text; }
    // The text between the leading "[" and the first "]", in upper case; empty without them.
    // Files of the kinds "CLIENT" and "SQL" are downloaded, whatever case the list writes.
    QString kind() const;
    // Only entries written exactly "[CLIENT]" or "[SQL]" are copied or run.
    bool isProgramFile() const { return m_text.startsWith(QLatin1String("[CLIENT]")); }
    bool isScript() const { return m_text.startsWith(QLatin1String("[SQL]")); }
    bool isDownloaded() const;
    // After the "]" up to the first tab: the path below the program folder of a program file,
    // the file name in SQL/ of a script.
    QString localName() const;
    // Between the first and the second tab: the file's name on the server.
    QString remoteName() const;
    // The further tab field of a signed list; empty when missing.
    QString sha256() const;
    // The entry without its hash field: two lines naming the same file compare equal by it,
    // whatever hash each carries.
    QString selectionKey() const;
    // The entry with `hash` as its hash field (replacing one it has).
    QString withSha256(const QString &hash) const;

private:
    QString m_text;
};

struct UpdateSelection
{
    // Newest first: the reverse of the order of their (last) lines in the list.
    QList<UpdateEntry> entries;
    // The greatest release of the list, or the installed one when it is greater.
    QString newRelease;
};

namespace UpdateList {

inline constexpr int kReleaseLength = 10;

// Walks the lines from the last to the first. A line whose release (its first ten characters)
// is greater than `installed` adds its entry unless an entry with the same selection key is
// already taken, so an entry listed under several releases is taken once, at its last line.
// Releases compare as GBK text byte by byte; the empty release is older than every other.
UpdateSelection select(const QStringList &lines, const QString &installed);

// Splits a script's lines into commands: a line that reads "GO" (any case, blanks around it)
// ends the command before it, even an empty one; the text after the last "GO" is a command
// too when it holds more than blanks. Each command's lines end with CR LF.
QStringList splitScript(const QStringList &lines);

// A local name with '\' read as the folder separator (lists are written on Windows).
QString localPath(const QString &localName);
// Whether `localName` stays inside the folder it is relative to: not empty, not absolute (no
// leading separator, no drive letter), no ".." part, not the folder itself.
bool isSafeLocalName(const QString &localName);

} // namespace UpdateList

} // namespace lend
