// Program files replaced as a whole set or not at all. Each new file is first written whole
// beside its target under a temporary name (stage); then every target is moved aside and the
// new file renamed over it (swap); once the caller's other work is committed the moved-aside
// files are removed (finish). A failure while staging or swapping puts every file back as it
// was, and so does destroying the object before finish().
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lend {

class StagedFiles
{
public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;
    ~StagedFiles();

    // Writes `bytes` to a temporary name beside `target` (creating its folders). Throws
    // FileError naming the target.
    void stage(const QString &target, const QByteArray &bytes);
    // Moves the written file `source` (on the target's file system) to the temporary name
    // beside `target` and syncs it to the disk. Throws FileError naming the target.
    void stageFile(const QString &target, const QString &source);
    // The target is moved aside by swap() like a replaced file, with nothing in its place.
    void stageRemoval(const QString &target);
    // Renames the staged files over their targets in the order staged and syncs their folders;
    // on a failure undoes the renames done so far and throws FileError naming the target.
    void swap();
    // Keeps the new files and removes the old ones.
    void finish();
    // Puts every file back as it was before stage(), removing the folders it made.
    void abandon();

    static QString stagedName(const QString &target);
    static QString oldName(const QString &target);

private:
    struct File
    {
        QString target;
        bool hadOld = false;
        bool swapped = false;
        bool removal = false; // no new file: the target only goes aside
    };
    [[noreturn]] void abandonAndThrow(const QString &message);

    QList<File> m_files;
    QStringList m_createdFolders; // made for new files, outermost first
    bool m_finished = false;
};

} // namespace lend
