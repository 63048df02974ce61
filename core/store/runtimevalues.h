// The process-wide values set at start and read by many windows, and the parameter loading
// that fills them from TPara.
#pragma once

#include "core/store/parameterstore.h"

#include <QString>

namespace lend {

struct RunTimeValues
{
    QString programPath; // ends with '/'
    QString displayName = QStringLiteral("禾川民间借贷管理软件");
    QString loginPassword; // the stored hash; empty when no password is set
    int hintDays = 10;
    int overdueCalcOn = 0;

    bool loginRequired() const { return !loginPassword.isEmpty(); }
    bool loginAccepts(const QString &entered) const;
};

// Copies the parameter row into `values`; false (values untouched) when the row cannot be read.
// The "907" sentinel and an empty LogPass both leave no login password.
bool loadRuntimeValues(ParameterStore &store, RunTimeValues &values);

} // namespace lend
