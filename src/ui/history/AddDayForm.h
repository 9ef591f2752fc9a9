#pragma once

#include "storage/Outcome.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

class Router;
class UnsavedWrites;

// The add-day form: a date (today's when made), a day type ("work") and the
// refusal text. submit() adds the day, an office day of that type with three
// empty lists and no notes, unless it already has a record (a plan is none),
// then opens its page in place of the form.
class AddDayForm : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QString dayType READ dayType WRITE setDayType NOTIFY dayTypeChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString dateProblem READ dateProblem NOTIFY dateChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY canSubmitChanged)
public:
    static inline const QString DuplicateText =
        QStringLiteral("This day already exists. You cannot add a duplicate day.");
    static inline const QString NoSuchDateText = QStringLiteral("This date does not exist.");

    // In QML it takes the application's store client and router.
    explicit AddDayForm(QObject *parent = nullptr);
    AddDayForm(UnsavedWrites &writes, Router &router, QObject *parent = nullptr);

    // Made in QML: the store client and router of its engine.
    void classBegin() override;
    void componentComplete() override {}

    QString date() const { return m_date; }
    // Any change of the date removes the refusal text.
    void setDate(const QString &date);
    QString dayType() const { return m_dayType; }
    void setDayType(const QString &dayType);
    QString error() const { return m_error; }
    // Why a date written in full (YYYY-MM-DD) cannot be added: it names no
    // day of the calendar (2026-02-30, 2025-13-01). Empty for a real date
    // and for one still being typed.
    QString dateProblem() const;
    // A date written in full and no submission under way. A date that names
    // no day keeps the button offered (and drawn, and announced, as enabled)
    // beside its dateProblem; submitting it does nothing.
    bool canSubmit() const;
    bool busy() const { return m_busy; }

    // Checks for an existing record, writes the new one and replaces the
    // current page with "/history/<date>". Does nothing while it cannot
    // submit or the date names no day. Failures of the store go to the
    // diagnostic log only; the form keeps what was entered.
    Q_INVOKABLE void submit();

    // The record a new day gets.
    static Json newDayRecord(const QString &dayType);

signals:
    void dateChanged();
    void dayTypeChanged();
    void errorChanged();
    void canSubmitChanged();
    // The day has been written (before the page is replaced).
    void added(const QString &dateId);

private:
    void setError(const QString &error);
    void setBusy(bool busy);

    UnsavedWrites *m_writes = nullptr;
    QPointer<Router> m_router;
    QString m_date;
    QString m_dayType = QStringLiteral("work");
    QString m_error;
    bool m_busy = false;
};

} // namespace morvanta
