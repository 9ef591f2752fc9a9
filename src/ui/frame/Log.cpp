#include "Log.h"

Q_LOGGING_CATEGORY(lcMorvanta, "morvanta")
