#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace morvanta {

// Lets the person pick a folder. The result always arrives later, through
// the callback, exactly once: the chosen folder's path, or nothing when the
// person cancelled.
class FolderChooser {
public:
    using Result = std::function<void(std::optional<QString> folder)>;

    virtual ~FolderChooser() = default;
    virtual void choose(const QString &title, Result result) = 0;
};

} // namespace morvanta
