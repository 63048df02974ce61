// Long file work of the maintenance commands (a backup of a large book, the check of a backup
// file) runs on a worker thread while a modal progress box keeps the window painted and shows
// how far it is. The work must not touch the program's shared connection: a backup opens a
// connection of its own on the worker thread.
#pragma once

#include "core/services/backupservice.h"
#include "core/services/serviceoutcome.h"

#include <QString>
#include <functional>

class QWidget;

namespace lend {

using BackgroundWork = std::function<ServiceOutcome(const BackupService::Progress &progress)>;

// Runs `work` on a worker thread and returns its outcome once it is done; meanwhile a modal
// progress box captioned `label` (without a cancel button) follows the percent the work reports.
// An exception escaping `work` becomes a failed outcome carrying its text.
ServiceOutcome runInBackground(QWidget *parent, const QString &label, const BackgroundWork &work);

} // namespace lend
