#include "gui/mainwin/mainwindow.h"

#include "gui/mainwin/startup.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>

namespace lend {

TfrmJDMain::TfrmJDMain(Startup &startup, QWidget *parent) : QMainWindow(parent)
{
    // The name from the parameters is both the caption and the application title.
    const QString &softName = startup.values().softNameText;
    setWindowTitle(softName);
    QGuiApplication::setApplicationDisplayName(softName);

    const Database *database = startup.database();
    const QString databaseState =
        database ? QStringLiteral("已打开 %1").arg(QDir::toNativeSeparators(database->path()))
                 : QStringLiteral("未能打开");
    auto *status =
        new QLabel(QStringLiteral("程序文件夹：%1\n数据库：%2")
                       .arg(QDir::toNativeSeparators(startup.values().programPath), databaseState),
                   this);
    status->setAlignment(Qt::AlignCenter);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setCentralWidget(status);
}

} // namespace lend
