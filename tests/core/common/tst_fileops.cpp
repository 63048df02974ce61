/*
 * Tests file helpers: removal of working files and folders whose names carry a process number,
 * byte-exact copying with copyFileTo, and extensionAfterDots. Before each slot, init builds a new
 * QTemporaryDir in place of the previous one, so files from one test never reach the next.
 * Failures of copyFileTo arrive as FileError exceptions, and each failure test requires the
 * message to name the failing path.
 */
#include "core/common/fileerror.h"
#include "core/common/fileops.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;

namespace {

// QVERIFY and QCOMPARE return only from this helper on failure, so a failed write does not stop
// the calling test.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that can't be opened reads as a marker text rather than empty bytes, so a missing
    // copy shows up plainly in a failed comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestFileOps : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Emplacing destroys the previous folder before making a new one, so each test starts from
        // an empty folder.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    // Working files named after a process that has ended are removed; those of a running
    // process and names of another shape stay.
    void leftoversOfEndedRunsAreRemoved()
    {
        const QString dead = QStringLiteral("2147483646");
        const QString alive = QString::number(QCoreApplication::applicationPid());
        const QDir dir(m_dir->path());
        // One name carries the ended number, one this process's number, one no number at all and
        // one a number mixed with a letter; only the first may be removed.
        const QStringList files{QStringLiteral("a.JDBK.") + dead + QStringLiteral(".part"),
                                QStringLiteral("a.JDBK.") + alive + QStringLiteral(".part"),
                                QStringLiteral("a.JDBK.part"), QStringLiteral("a.JDBK.12x.part")};
        for (const QString &name : files)
            writeBytes(dir.filePath(name), "x");
        // The ended run's folder holds a subfolder, so the cleanup must remove a folder that is
        // not empty.
        QVERIFY(dir.mkpath(QStringLiteral("lend-backup-") + dead + QStringLiteral("-Ab12Cd/in")));
        QVERIFY(dir.mkpath(QStringLiteral("lend-backup-") + alive + QStringLiteral("-Ab12Cd")));

        // The second and third arguments are the patterns on either side of the process number;
        // each call returns the count of entries removed, one here.
        QCOMPARE(removeLeftoversOfEndedRuns(m_dir->path(), QStringLiteral("*."),
                                            QStringLiteral(".part")),
                 1);
        QCOMPARE(removeLeftoversOfEndedRuns(m_dir->path(), QStringLiteral("lend-backup-"),
                                            QStringLiteral("-*")),
                 1);
        QStringList left = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        left.sort();
        QStringList expected{files[1], files[2], files[3],
                             QStringLiteral("lend-backup-") + alive + QStringLiteral("-Ab12Cd")};
        expected.sort();
        QCOMPARE(left, expected);
        // runOwnedName places this process's number between prefix and suffix, the same shape the
        // cleanup treats as belonging to a running process.
        QCOMPARE(runOwnedName(QStringLiteral("p-"), QStringLiteral(".s")),
                 QStringLiteral("p-") + alive + QStringLiteral(".s"));
    }

    void copyFileToCreatesTarget()
    {
        // Varying, non-zero bytes make a truncated or zero-filled copy fail the comparison.
        QByteArray content(200 * 1024, '\0'); // spans several read buffers
        for (int i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>(i * 7);
        // The source name is Chinese, so paths outside ASCII must pass through the copy.
        writeBytes(m_dir->filePath("合同.pdf"), content);
        copyFileTo(m_dir->filePath("合同.pdf"), m_dir->filePath("copy.pdf"));
        QCOMPARE(readBytes(m_dir->filePath("copy.pdf")), content);
    }

    void copyFileToReplacesLongerTarget()
    {
        writeBytes(m_dir->filePath("new.txt"), "short");
        writeBytes(m_dir->filePath("old.txt"), "a much longer old content");
        copyFileTo(m_dir->filePath("new.txt"), m_dir->filePath("old.txt"));
        // The target must be cut to the new length, or the tail of the longer old text would
        // remain.
        QCOMPARE(readBytes(m_dir->filePath("old.txt")), QByteArray("short"));
    }

    void copyFileToOntoItselfKeepsContent()
    {
        writeBytes(m_dir->filePath("same.txt"), "content");
        // Copying a file onto itself must keep its content, so the target can't be emptied before
        // the source is read.
        copyFileTo(m_dir->filePath("same.txt"), m_dir->filePath("same.txt"));
        QCOMPARE(readBytes(m_dir->filePath("same.txt")), QByteArray("content"));
    }

    void copyFileToMissingSourceThrows()
    {
        const QString source = m_dir->filePath("missing.jpg");
        const QString target = m_dir->filePath("target.jpg");
        // The target exists beforehand so the test can show that a failed copy leaves it
        // untouched.
        writeBytes(target, "kept");
        try {
            copyFileTo(source, target);
            QFAIL("no error for a missing source");
        } catch (const FileError &error) {
            QVERIFY2(error.message().contains(source), qPrintable(error.message()));
        }
        QCOMPARE(readBytes(target), QByteArray("kept"));
    }

    void copyFileToUnwritableTargetThrows()
    {
        writeBytes(m_dir->filePath("a.txt"), "a");
        // A folder that does not exist makes the target impossible to open for writing.
        const QString target = m_dir->filePath("no such folder/a.txt");
        try {
            copyFileTo(m_dir->filePath("a.txt"), target);
            QFAIL("no error for a target in a missing folder");
        } catch (const FileError &error) {
            QVERIFY2(error.message().contains(target), qPrintable(error.message()));
        }
    }

    void extensionAfterDots_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::newRow("no dot") << "README"
                                << "README";
        QTest::newRow("one dot") << "合同.pdf"
                                 << "pdf";
        QTest::newRow("two dots") << "scan.2024.jpg"
                                  << "jpg";
        QTest::newRow("three dots") << "a.b.c.doc"
                                    << "doc";
        // Four dots keep the last two parts, while one to three dots keep only the last.
        QTest::newRow("four dots keep two parts") << "a.b.c.tar.gz"
                                                  << "tar.gz";
        // Only the last path segment counts, so dots in folder names are ignored; backslashes
        // count as separators as well.
        QTest::newRow("folders ignored") << "/home/u/my.docs/借据"
                                         << "借据";
        QTest::newRow("folder and dots") << "/home/u/my.docs/借据.jpg"
                                         << "jpg";
        QTest::newRow("native separators") << "C:\\my.docs\\借据.jpg"
                                           << "jpg";
        // A trailing dot gives an empty extension.
        QTest::newRow("trailing dot") << "name."
                                      << "";
    }
    void extensionAfterDots()
    {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QCOMPARE(lend::extensionAfterDots(path), extension);
    }

private:
    // Held in an optional so init can rebuild the folder before each test.
    std::optional<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestFileOps)
#include "tst_fileops.moc"
