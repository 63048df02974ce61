// Debian's sqlcipher shell (SQLCipher 3.4.1 on SQLite 3.15.2): the earlier engine, which must
// keep reading every file the program writes. Installed by scripts/setup.sh.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace lend::test {

// Runs `sql` on `file` after PRAGMA key and the program's 4 KiB page size; returns what the
// shell prints, with "<exit N>" appended when it fails.
inline QString runSqlcipher3Shell(const QString &file, const QString &key, const QString &sql)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty())
        return QStringLiteral("<no sqlcipher shell>");
    QProcess process;
    process.start(shell, {QStringLiteral("-batch"), file});
    process.write(QStringLiteral("PRAGMA key = '%1';\nPRAGMA cipher_page_size = 4096;\n%2\n")
                      .arg(key, sql)
                      .toUtf8());
    process.closeWriteChannel();
    process.waitForFinished(30000);
    QString output =
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        output += QStringLiteral("<exit %1>").arg(process.exitCode());
    return output;
}

} // namespace lend::test
