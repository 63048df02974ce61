// Update packages and installations for the updater's tests: a program folder with a real
// database and a few program files, a package folder written entry by entry and signed with a
// key made for the test, the same package laid out as a server's document root, and a
// snapshot of DB/ and the program files to show that a refused update touched nothing.
#pragma once

#include "core/common/gbk.h"
#include "core/common/updatesignature.h"
#include "core/services/updatelist.h"
#include "core/services/updatepackage.h"
#include "core/store/database.h"
#include "core/store/datafolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace lend::test {

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A script's text with CR LF line ends, as the publisher writes them.
inline QByteArray scriptText(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += toGb18030(line) + "\r\n";
    return bytes;
}

// Every file below `folder` with its bytes, except the folders named in `skip`.
inline QMap<QString, QByteArray> snapshotOf(const QString &folder, const QStringList &skip = {})
{
    QMap<QString, QByteArray> files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        if (!skip.contains(relative.section(u'/', 0, 0)))
            files.insert(relative, readBytes(it.filePath()));
    }
    return files;
}

class UpdatePackageFolder
{
public:
    explicit UpdatePackageFolder(QString folder) : m_folder(std::move(folder)) {}

    const QString &folder() const { return m_folder; }
    QString listPath() const { return m_folder + QStringLiteral("/UpdateCnt.txt"); }
    QString signaturePath() const { return m_folder + QStringLiteral("/UpdateCnt.txt.sig"); }

    void addScript(const QString &localName, const QStringList &lines)
    {
        writeBytes(m_folder + QStringLiteral("/SQL/") + localName, scriptText(lines));
    }
    void addProgramFile(const QString &localName, const QByteArray &bytes)
    {
        writeBytes(m_folder + QStringLiteral("/CLIENT/") + localName, bytes);
    }
    void setLines(const QStringList &lines) { writeBytes(listPath(), scriptText(lines)); }
    // Fills in the hashes and signs, as "lendctl update sign" does.
    void sign(const QByteArray &secretKey) { UpdatePackage::sign(m_folder, secretKey); }
    // Signs the list as it stands, hashes or not (for lists the publisher's tool would refuse).
    void signAsItStands(const QByteArray &secretKey)
    {
        writeBytes(signaturePath(), UpdateSignature::encodeKeyText(
                                        UpdateSignature::sign(readBytes(listPath()), secretKey)));
    }

    // The package as a server's document root: /HcJD/UpdateCnt.txt, its signature, and each
    // file under its remote name.
    void publishTo(const QString &root) const
    {
        const QString product = root + QStringLiteral("/HcJD/");
        writeBytes(product + QStringLiteral("UpdateCnt.txt"), readBytes(listPath()));
        if (QFileInfo::exists(signaturePath()))
            writeBytes(product + QStringLiteral("UpdateCnt.txt.sig"), readBytes(signaturePath()));
        for (const QString &line : gbkLines(readBytes(listPath()))) {
            const UpdateEntry entry(line.mid(UpdateList::kReleaseLength));
            const QString source =
                m_folder + u'/' + entry.kind() + u'/' + UpdateList::localPath(entry.localName());
            if (entry.isDownloaded() && QFileInfo::exists(source))
                writeBytes(product + entry.kind() + u'/' + entry.remoteName(), readBytes(source));
        }
    }

private:
    QString m_folder;
};

// The release a test database holds.
inline QString clientVersionOf(Database &db)
{
    Statement st = db.prepare(QStringLiteral("SELECT ClientVer FROM TPara"));
    return st.step() ? st.text(0) : QString();
}

inline void setClientVersion(Database &db, const QString &release)
{
    db.prepare(QStringLiteral("UPDATE TPara SET ClientVer = ?")).bind(1, release).exec();
}

inline bool tableExists(Database &db, const QString &name)
{
    Statement st = db.prepare(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"));
    st.bind(1, name);
    return st.step() && st.integer(0) == 1;
}

} // namespace lend::test
