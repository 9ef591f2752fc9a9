#pragma once

#include <QLoggingCategory>

// What the store does beyond what its answers say (a file deleted for good
// where no Trash could be had) goes to the diagnostic log under this
// category, beside the UI's own.
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
