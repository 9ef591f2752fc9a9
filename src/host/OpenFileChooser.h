#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace morvanta {

// Lets the person pick an existing file to read. `filters` are file types
// as "iCalendar files (*.ics)"; the first is offered first. The result
// always arrives later, through the callback, exactly once: the chosen
// path, or nothing when the person cancelled.
class OpenFileChooser {
public:
    using Result = std::function<void(std::optional<QString> path)>;

    virtual ~OpenFileChooser() = default;
    virtual void choose(const QString &title, const QStringList &filters, Result result) = 0;
};

} // namespace morvanta
