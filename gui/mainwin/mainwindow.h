// The main window of the ledger. For now it shows what the start loaded: the program folder
// and whether the database opened.
#pragma once

#include <QMainWindow>

namespace lend {

class Startup;

class TfrmJDMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmJDMain(Startup &startup, QWidget *parent = nullptr);
};

} // namespace lend
