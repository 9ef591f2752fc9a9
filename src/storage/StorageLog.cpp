#include "StorageLog.h"

Q_LOGGING_CATEGORY(lcStorage, "morvanta.storage")
