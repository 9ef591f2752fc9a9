#pragma once

#include "FolderChooser.h"
#include "OpenFileChooser.h"
#include "QuestionDialog.h"
#include "SaveFileChooser.h"

#include <QList>
#include <QObject>

#include <optional>

namespace morvanta {

// Test double of the question dialog: records every question and answers
// only when the test says so, with answer(), or, after setAutoAnswer(), by
// itself on the next turn of the event loop. Never shows anything.
class FakeQuestionDialog : public QObject, public QuestionDialog {
    Q_OBJECT
public:
    struct Question {
        QString title;
        QString message;
        Kind kind;
    };

    using QObject::QObject;

    void ask(const QString &title, const QString &message, Kind kind, Answer answer) override;

    // Every question asked so far, oldest first.
    const QList<Question> &asked() const { return m_asked; }
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

    // Answers the oldest unanswered question. Returns false when none waits.
    bool answer(bool yes);
    void setAutoAnswer(std::optional<bool> yes) { m_autoAnswer = yes; }

private:
    QList<Question> m_asked;
    QList<Answer> m_pending;
    std::optional<bool> m_autoAnswer;
};

// Test double of the folder chooser, on the same pattern.
class FakeFolderChooser : public QObject, public FolderChooser {
    Q_OBJECT
public:
    using QObject::QObject;

    void choose(const QString &title, Result result) override;

    const QStringList &titles() const { return m_titles; }
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

    // Answers the oldest request with a folder, or with nothing (cancelled).
    bool answer(std::optional<QString> folder);
    // Answers every later request on the next turn of the event loop; an
    // empty optional turns it off. Use setAutoCancel() to answer "cancelled".
    void setAutoAnswer(std::optional<QString> folder)
    {
        m_autoAnswer = folder;
        m_autoCancel = false;
    }
    void setAutoCancel(bool cancel) { m_autoCancel = cancel; }

private:
    QStringList m_titles;
    QList<Result> m_pending;
    std::optional<QString> m_autoAnswer;
    bool m_autoCancel = false;
};

// Test double of the save-file chooser: records every request and answers
// only when the test says so.
class FakeSaveFileChooser : public QObject, public SaveFileChooser {
    Q_OBJECT
public:
    struct Request {
        QString title;
        QString suggestedName;
        QStringList filters;
    };

    using QObject::QObject;

    void choose(const QString &title, const QString &suggestedName, const QStringList &filters,
                Result result) override;

    const QList<Request> &requests() const { return m_requests; }
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

    // Answers the oldest request with a choice, or with nothing (cancelled).
    bool answer(std::optional<Choice> choice);

private:
    QList<Request> m_requests;
    QList<Result> m_pending;
};

// Test double of the open-file chooser: records every request and answers
// only when the test says so.
class FakeOpenFileChooser : public QObject, public OpenFileChooser {
    Q_OBJECT
public:
    struct Request {
        QString title;
        QStringList filters;
    };

    using QObject::QObject;

    void choose(const QString &title, const QStringList &filters, Result result) override;

    const QList<Request> &requests() const { return m_requests; }
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

    // Answers the oldest request with a path, or with nothing (cancelled).
    bool answer(std::optional<QString> path);

private:
    QList<Request> m_requests;
    QList<Result> m_pending;
};

} // namespace morvanta
