#include "QuickRecord.h"

#include "ui/records/DayClock.h"
#include "UseDay.h"

#include "ui/frame/Log.h"
#include "ui/records/DayRecord.h"

#include <memory>

namespace morvanta {

QuickRecord::QuickRecord(UnsavedWrites &writes, Today today, QObject *parent)
    : QObject(parent), m_writes(writes), m_today(today ? std::move(today) : Today([] { return DayClock::now().date(); }))
{
}

void QuickRecord::record(bool inOffice)
{
    const QString id = dateIdOf(m_today());
    // A day access of its own, which reads the record (or stores the new day
    // record) and then changes it; it goes once its write is answered.
    auto *day = new UseDay(m_writes, id, this);
    auto handled = std::make_shared<bool>(false);
    const auto loaded = [this, day, id, inOffice, handled] {
        if (day->loading() || *handled)
            return;
        *handled = true;
        if (!day->hasDay()) {
            qCWarning(lcMorvanta) << "Could not record day" << id << "- its record could not be read:"
                                  << day->loadProblem();
            day->deleteLater();
            emit failed(id);
            return;
        }
        day->setInOffice(inOffice, UseDay::Done([this, day, id, inOffice](bool ok) {
            day->deleteLater();
            if (ok)
                emit recorded(id, inOffice);
            else
                emit failed(id);
        }));
    };
    connect(day, &UseDay::loadingChanged, this, loaded);
    loaded();
}

} // namespace morvanta
