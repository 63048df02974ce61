// The start of the ledger up to its main window: open the data folder (creating the database
// on a first start), load the parameters and ask for the login password. It owns the one
// database connection the windows share afterwards. Everything it shows goes through the
// prompter.
#pragma once

#include "core/store/datafolder.h"
#include "core/store/runtimevalues.h"
#include "gui/services/prompter.h"

#include <functional>
#include <optional>

namespace lend {

class Startup
{
public:
    enum class Outcome {
        Run,
        Terminate, // wrong login password, or the folder is open in another copy: end at once
    };

    // `programPath` is the program folder; DB/ZYDB.dat is looked for in it. `claimFolder` runs
    // before anything of the folder is read and answers false when another running copy of the
    // program has the folder open; none means the folder is not shared with anything.
    Startup(const QString &programPath, Prompter &prompter, std::function<bool()> claimFolder = {});

    Outcome run();
    // Reads TPara into the run-time values, then asks for the login password when one is set.
    // Runs again after the parameters are edited, so a wrong entry then ends the program too.
    Outcome loadParameters();

    // Reads TPara into the run-time values again without asking anything (after the login
    // password was changed).
    void refreshValues();
    // Closes the shared connection so that a restore can replace the database file; the program
    // ends afterwards.
    void closeDatabase() { m_database.reset(); }

    const RunTimeValues &values() const { return m_values; }
    // The shared connection; null when the data folder could not be opened.
    Database *database() { return m_database ? &*m_database : nullptr; }

    static QString alreadyOpenMessage();
    static QString missingBookQuestion();
    static QString noBookMessage();

private:
    void openDatabase();
    bool createMissingBook();

    Prompter &m_prompter;
    std::function<bool()> m_claimFolder;
    DataFolder m_folder;
    RunTimeValues m_values;
    std::optional<Database> m_database;
};

// The password gate before data clearing and restore: asks for the login password when one is
// set. False (after "密码错误！") means the command is abandoned.
bool adminCommandAllowed(const RunTimeValues &values, Prompter &prompter);

} // namespace lend
