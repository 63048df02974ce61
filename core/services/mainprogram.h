// The main program lendmain of the program folder being updated, as the updater sees it: it
// is ended before an online update installs and started again when the update is done.
#pragma once

namespace lend {

class MainProgram
{
public:
    virtual ~MainProgram();

    // Ends a running lendmain of this program folder only: asks it to close first, so that it
    // saves its layouts, and ends it by force only when it has not closed after a few seconds.
    virtual void end() = 0;
    virtual void start() = 0;
};

} // namespace lend
