#include "DeleteDayAction.h"

#include "ui/frame/AppContext.h"
#include "ui/frame/Log.h"
#include "ui/frame/Router.h"
#include "ui/frame/RecentDeletion.h"
#include "ui/frame/UnsavedWrites.h"
#include "ui/records/DayFormat.h"
#include "ui/records/DayRecord.h"

namespace morvanta {

DeleteDayAction::DeleteDayAction(QObject *parent) : QObject(parent) {}

void DeleteDayAction::classBegin()
{
    if (AppContext *app = AppContext::ofObject(this); app && !m_writes) {
        m_writes = &app->writes();
        m_router = &app->router();
    }
}

DeleteDayAction::DeleteDayAction(UnsavedWrites &writes, Router &router, QObject *parent)
    : QObject(parent), m_writes(&writes), m_router(&router)
{
}

void DeleteDayAction::run(const QString &dateId)
{
    if (m_busy || !m_writes)
        return;
    setBusy(true);
    const QString text =
        QStringLiteral("Deleted %1").arg(formatDateSkeleton(parseDateId(dateId), "yMMMMEEEEd"));
    RecentDeletion::of(*m_writes).deleteRecord("days", dateId.toStdString(), text, this,
                                               [this, dateId](const Outcome &outcome) {
        setBusy(false);
        if (!outcome.ok) {
            qCWarning(lcMorvanta) << "Failed to delete day" << dateId << ':' << outcome.error.c_str();
            emit failed(QString::fromStdString(outcome.error));
            return;
        }
        emit deleted(dateId);
        if (m_router)
            m_router->replace(QStringLiteral("/history"));
    });
}

void DeleteDayAction::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace morvanta
