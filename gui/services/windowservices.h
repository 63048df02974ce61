// What every window of the ledger works with, built once at start and passed by reference to
// each window: the shared connection, the run-time values, the prompter, the desktop opener
// and the clock. The program builds it from the start sequence (apps/lendmain); window tests
// build it from their fakes (a scripted prompter, a recording desktop opener, a fixed clock).
#pragma once

namespace lend {

class Clock;
class Database;
class DesktopOpener;
class Prompter;
struct RunTimeValues;

struct WindowServices
{
    // The one connection of the program; null when the data folder did not open, and then
    // every list reports its own read error.
    Database *database;
    // The parameters and the program folder (programPath, ending in a separator); reloaded in
    // place after the parameters are edited.
    const RunTimeValues &values;
    Prompter &prompter;
    DesktopOpener &desktop;
    const Clock &clock;
};

} // namespace lend
