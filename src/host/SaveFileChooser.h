#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace morvanta {

// Lets the person pick where to save a file. `filters` are file types as
// "CSV spreadsheet (*.csv)"; the first is offered first. The result always
// arrives later, through the callback, exactly once: the chosen path and
// the index of the file type chosen with it, or nothing when the person
// cancelled.
class SaveFileChooser {
public:
    struct Choice {
        QString path;
        int filter = 0;
    };
    using Result = std::function<void(std::optional<Choice> choice)>;

    virtual ~SaveFileChooser() = default;
    virtual void choose(const QString &title, const QString &suggestedName, const QStringList &filters,
                        Result result) = 0;
};

} // namespace morvanta
