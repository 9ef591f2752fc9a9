#include "StandUpCopy.h"

#include "StandUp.h"
#include "UseDay.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/JsonVariant.h"
#include "ui/frame/Log.h"
#include "ui/frame/UnsavedWrites.h"
#include "ui/records/UseDays.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace morvanta {

StandUpCopy::StandUpCopy(QObject *parent) : QObject(parent) {}

StandUpCopy::StandUpCopy(UnsavedWrites &writes, QObject *parent) : QObject(parent), m_writes(&writes) {}

UnsavedWrites *StandUpCopy::writes()
{
    if (!m_writes) {
        if (AppContext *app = AppContext::ofObject(this))
            m_writes = &app->writes();
    }
    return m_writes;
}

void StandUpCopy::setDay(UseDay *day)
{
    if (day == m_day)
        return;
    m_day = day;
    emit inputsChanged();
}

void StandUpCopy::setDayList(UseDays *dayList)
{
    if (dayList == m_dayList)
        return;
    m_dayList = dayList;
    emit inputsChanged();
}

void StandUpCopy::setTrackers(const QVariant &trackers)
{
    m_trackers = trackers;
    emit inputsChanged();
}

void StandUpCopy::copy()
{
    if (m_busy)
        return;
    if (!m_day || !m_day->hasDay()) {
        finish(QStringLiteral("Stand-up not copied: the day is not loaded"));
        return;
    }
    m_busy = true;
    emit busyChanged();
    if (m_dayList && m_dayList->loading()) {
        // The list of days is still being read: go on once it has arrived.
        m_waiting = connect(m_dayList, &UseDays::loadingChanged, this, [this] {
            if (m_dayList && m_dayList->loading())
                return;
            disconnect(m_waiting);
            withPrevious();
        });
        if (!m_dayList->active())
            m_dayList->setActive(true);
        return;
    }
    withPrevious();
}

void StandUpCopy::withPrevious()
{
    if (!m_day || !m_day->hasDay()) {
        finish(QStringLiteral("Stand-up not copied: the day is not loaded"));
        return;
    }
    const QString shownId = m_day->dateId();
    const QString previousId =
        m_dayList ? previousRecordedDay(m_dayList->summaries(), shownId) : QString();
    const auto build = [this, shownId](const DayRecord *previous) {
        if (!m_day || !m_day->hasDay() || m_day->dateId() != shownId) {
            finish(QStringLiteral("Stand-up not copied: another day is shown"));
            return;
        }
        const StandUpText text = buildStandUp(previous, *m_day->record(), variantToJson(m_trackers));
        if (text.isEmpty()) {
            finish(QStringLiteral("Nothing to copy"));
            return;
        }
        auto *data = new QMimeData;
        data->setData(QStringLiteral("text/markdown"), text.markdown.toUtf8());
        data->setText(text.plain);
        QGuiApplication::clipboard()->setMimeData(data);
        finish(QStringLiteral("Stand-up copied"));
    };
    if (previousId.isEmpty()) {
        build(nullptr);
        return;
    }
    UnsavedWrites *store = writes();
    if (!store) {
        finish(QStringLiteral("Stand-up not copied: there is no store"));
        return;
    }
    store->dbGet(daysSchema, previousId.toStdString(), this, [build, previousId, this](const Outcome &outcome) {
        if (!outcome.ok) {
            qCWarning(lcMorvanta) << "Failed to read" << previousId << "for the stand-up" << QString::fromStdString(outcome.error);
            finish(QStringLiteral("Stand-up not copied: ") + QString::fromStdString(outcome.error));
            return;
        }
        if (!outcome.value.is_object()) {
            // Removed meanwhile: the stand-up goes without it.
            build(nullptr);
            return;
        }
        const DayRecord previous = DayRecord::fromStored(outcome.value, previousId);
        build(&previous);
    });
}

void StandUpCopy::finish(const QString &message)
{
    if (m_busy) {
        m_busy = false;
        emit busyChanged();
    }
    emit finished(message);
}

} // namespace morvanta
