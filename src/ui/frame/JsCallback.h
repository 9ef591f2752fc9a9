#pragma once

#include "Log.h"

#include "storage/Outcome.h"

#include <QJSValue>

#include <functional>

namespace morvanta {

// How a callback's argument reaches the script: as the matching JS value;
// an Outcome as its error text ("" on success), the QML convention for an
// answer that can fail.
inline QJSValue jsArgument(const Outcome &outcome)
{
    return QJSValue(outcome.ok ? QString() : QString::fromStdString(outcome.error));
}
template <typename T>
QJSValue jsArgument(const T &value)
{
    return QJSValue(value);
}

// A function handed over from QML as a C++ callback. Null or undefined gives
// an empty function (the caller did not ask for an answer); anything else
// that cannot be called is logged as `who`'s mistake and gives an empty
// function too. An exception thrown by the function is logged, not
// propagated: the caller's own work is done by then.
template <typename... Args>
std::function<void(Args...)> jsCallback(const QJSValue &function, const char *who)
{
    if (!function.isCallable()) {
        if (!function.isUndefined() && !function.isNull())
            qCWarning(lcMorvanta) << who << ": the callback is not a function";
        return {};
    }
    return [function, who](Args... args) {
        const QJSValue result = QJSValue(function).call({jsArgument(args)...});
        if (result.isError())
            qCWarning(lcMorvanta) << who << ": callback failed:" << result.toString();
    };
}

} // namespace morvanta
