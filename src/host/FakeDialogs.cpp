#include "FakeDialogs.h"

#include <QTimer>

namespace morvanta {

void FakeQuestionDialog::ask(const QString &title, const QString &message, Kind kind, Answer reply)
{
    m_asked.append({title, message, kind});
    m_pending.append(std::move(reply));
    if (m_autoAnswer)
        QTimer::singleShot(0, this, [this, yes = *m_autoAnswer] { answer(yes); });
}

bool FakeQuestionDialog::answer(bool yes)
{
    if (m_pending.isEmpty())
        return false;
    const Answer reply = m_pending.takeFirst();
    reply(yes);
    return true;
}

void FakeFolderChooser::choose(const QString &title, Result result)
{
    m_titles.append(title);
    m_pending.append(std::move(result));
    if (m_autoCancel)
        QTimer::singleShot(0, this, [this] { answer(std::nullopt); });
    else if (m_autoAnswer)
        QTimer::singleShot(0, this, [this, folder = *m_autoAnswer] { answer(folder); });
}

bool FakeFolderChooser::answer(std::optional<QString> folder)
{
    if (m_pending.isEmpty())
        return false;
    const Result reply = m_pending.takeFirst();
    reply(std::move(folder));
    return true;
}

void FakeSaveFileChooser::choose(const QString &title, const QString &suggestedName, const QStringList &filters,
                                 Result result)
{
    m_requests.append({title, suggestedName, filters});
    m_pending.append(std::move(result));
}

bool FakeSaveFileChooser::answer(std::optional<Choice> choice)
{
    if (m_pending.isEmpty())
        return false;
    const Result reply = m_pending.takeFirst();
    reply(std::move(choice));
    return true;
}

void FakeOpenFileChooser::choose(const QString &title, const QStringList &filters, Result result)
{
    m_requests.append({title, filters});
    m_pending.append(std::move(result));
}

bool FakeOpenFileChooser::answer(std::optional<QString> path)
{
    if (m_pending.isEmpty())
        return false;
    const Result reply = m_pending.takeFirst();
    reply(std::move(path));
    return true;
}

} // namespace morvanta
