#pragma once

#include <QLoggingCategory>

// The diagnostic log: failures the screens do not show go here (standard error).
Q_DECLARE_LOGGING_CATEGORY(lcMorvanta)
