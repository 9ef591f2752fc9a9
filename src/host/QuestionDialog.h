#pragma once

#include <QString>

#include <functional>

namespace morvanta {

// Asks the person a yes/no question. The answer always arrives later,
// through the callback, exactly once: true for Yes, false for No or for a
// dialog closed any other way.
class QuestionDialog {
public:
    enum class Kind { Info, Warning, Error };
    using Answer = std::function<void(bool yes)>;

    virtual ~QuestionDialog() = default;
    virtual void ask(const QString &title, const QString &message, Kind kind, Answer answer) = 0;
};

} // namespace morvanta
