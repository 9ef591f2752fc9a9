#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>

namespace morvanta {

// Runs `work` on a thread of the global pool and answers with its result as
// a future. For start-up work that blocks (connecting to the session bus)
// and whose result the main thread takes up later through the future.
template <typename Work>
QFuture<std::invoke_result_t<Work>> onPoolThread(Work work)
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

} // namespace morvanta
