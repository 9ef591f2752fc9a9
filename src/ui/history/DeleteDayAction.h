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

// The day page's deletion, run once the person has confirmed it: deletes
// the day's record, then shows History in place of the day page. A failure
// goes to the diagnostic log and the page stays.
//
//   DeleteDayAction { id: deletion }
//   Platform.askQuestion("Delete day", message, "warning",
//                        yes => { if (yes) deletion.run(Router.dateId) })
class DeleteDayAction : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    // In QML it takes the application's store client and router.
    explicit DeleteDayAction(QObject *parent = nullptr);
    DeleteDayAction(UnsavedWrites &writes, Router &router, QObject *parent = nullptr);

    // Made in QML: the store client and router of its engine.
    void classBegin() override;
    void componentComplete() override {}

    bool busy() const { return m_busy; }

    // Does nothing while a deletion runs.
    Q_INVOKABLE void run(const QString &dateId);

signals:
    void busyChanged();
    void deleted(const QString &dateId);
    void failed(const QString &error);

private:
    void setBusy(bool busy);

    UnsavedWrites *m_writes = nullptr;
    QPointer<Router> m_router;
    bool m_busy = false;
};

} // namespace morvanta
