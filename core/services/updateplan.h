// The updater's procedure without a window: connect to the database and read the installed
// release (TPara.ClientVer); then, online, check the server's busy mark, fetch the update list
// with its signature, select the entries newer than the installed release and download their
// files, or, offline, read an update package from a folder. Before anything is touched the
// list's Ed25519 signature, every used file's SHA-256 and every local name are checked. The
// install backs the database up to Bak/, writes the new program files beside their targets,
// then runs the scripts, records the new release and puts the program files in place in one
// transaction: the update applies whole or not at all.
//
// The window (lendupdate) and `lendctl update` drive the same plan; they differ only in how they
// show progress, ask questions and pick a package.
#pragma once

#include "core/common/clock.h"
#include "core/services/mainprogram.h"
#include "core/services/prompts.h"
#include "core/services/updatelist.h"
#include "core/services/updateserver.h"
#include "core/store/database.h"
#include "core/store/datafolder.h"

#include <functional>
#include <optional>

namespace lend {

// What the user sees while the plan runs.
class UpdateProgress
{
public:
    virtual ~UpdateProgress();
    virtual void showStatus(const QString &text) = 0;     // the label of the current page
    virtual void showCaption(const QString &caption) = 0; // the window caption
    virtual void showDownloadPage() = 0;                  // the second page, after connecting
    // A download's bytes so far and the announced size; (0, 0) before each download.
    virtual void showTransfer(qint64 received, qint64 total) = 0;
};

enum class UpdateOutcome {
    Applied,     // everything installed, the release recorded
    NothingToDo, // the installation already has the newest release
    Ended,       // stopped before anything was touched: busy server, no list, refused, cancelled
    Failed,      // the install failed and was undone (database from its transaction, files)
};

class UpdatePlan
{
public:
    struct Setup
    {
        QString programPath; // the program folder: DB/, Bak/, NetUpdate/ and the program files
        QString databaseKey;
        QString publicKeyText; // base64 of the Ed25519 public key the list must be signed with
    };

    UpdatePlan(Setup setup, Prompts &prompts, UpdateProgress &progress, MainProgram &mainProgram,
               const Clock &clock);
    ~UpdatePlan();

    static QString windowCaption();

    // Step one: opens DB/ZYDB.dat and reads the installed release. False after the message
    // that ends the program.
    bool connect();
    // Step two in full: online when the server's host resolves, otherwise (after asking) from
    // the package whose list `chooseList` picks (empty: cancelled).
    UpdateOutcome update(UpdateServer &server, const std::function<QString()> &chooseList);
    // The online branch alone (the host is known to resolve).
    UpdateOutcome updateOnline(UpdateServer &server);
    // The offline branch from the package folder holding UpdateCnt.txt, CLIENT/ and SQL/.
    UpdateOutcome updateFromPackage(const QString &packageFolder);

    const QString &installedRelease() const { return m_installed; }
    // The automatic backup written before the scripts ran; empty when none was written.
    const QString &backupPath() const { return m_backupPath; }
    QString workFolder() const; // NetUpdate/ of the program folder

private:
    std::optional<UpdateSelection> readList(const QByteArray &list,
                                            const std::optional<QByteArray> &signature);
    bool checkLocalNames(const UpdateSelection &selection);
    std::optional<QList<QByteArray>> readUsedFiles(const QString &folder,
                                                   const UpdateSelection &selection);
    bool saveFetched(const QString &path, const QByteArray &bytes);
    UpdateOutcome install(const UpdateSelection &selection, const QList<QByteArray> &files);
    UpdateOutcome fail(const QString &reason);

    Setup m_setup;
    DataFolder m_folder;
    Prompts &m_prompts;
    UpdateProgress &m_progress;
    MainProgram &m_mainProgram;
    const Clock &m_clock;
    std::optional<Database> m_db;
    QString m_installed;
    QString m_backupPath;
};

} // namespace lend
