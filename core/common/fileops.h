// File helpers for attachments and program files: copying a file and the type of a file
// taken from its name.
#pragma once

#include <QString>

class QFile;

namespace lend {

// Waits until what was written to the open `file` is on the disk (fsync), so that a power cut
// after a reported success cannot leave it empty. False when the system refused.
bool syncFile(QFile &file);
// The same for a file by its path, and for a folder's entries (names created, renamed or removed
// in it).
bool syncPath(const QString &path);

// Working files and folders of a run carry its process number, so that the next run can tell
// the leftovers of a run that was killed from those of one still at work. The name for the
// current process: `prefix` + pid + `suffix`.
QString runOwnedName(const QString &prefix, const QString &suffix);
// Removes the entries of `folder` named `prefix` + pid + `suffix` (both may hold '?' and '*'
// wildcards) whose process no longer runs; returns how many were removed.
int removeLeftoversOfEndedRuns(const QString &folder, const QString &prefix, const QString &suffix);

// Copies every byte of `source` into `target`, creating or replacing it. The copy is written
// beside the target and renamed over it when complete, so a failed copy leaves the target as it
// was. Throws FileError naming the file and the reason when the source cannot be read or the
// target cannot be written.
void copyFileTo(const QString &source, const QString &target);

// The attachment type of a file: its name without folders, with everything up to and including
// the first '.' removed three times (a name with up to three dots gives the text after its last
// dot, with four dots the last two parts, without a dot the whole name).
QString extensionAfterDots(const QString &path);

} // namespace lend
