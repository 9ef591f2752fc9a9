#include "TodayPlaceRun.h"

#include "DayExportRun.h"
#include "DayRecord.h"
#include "host/CommandRouter.h"

namespace morvanta {

std::optional<std::string> recordDayPlace(const QDate &day, bool inOffice)
{
    const CommandRouter router;
    Json settings;
    if (auto problem = databaseFolderProblem(router, settings))
        return problem;
    const QString id = dateIdOf(day);
    const RecordChangeFn setPlace = [id, inOffice](const Json &stored) {
        if (!stored.is_null() && !stored.is_object())
            return RecordChange::refuse("the stored file is not a day record");
        // A day planned ahead becomes a recorded one, as at its first change
        // in the window.
        const bool planned = isPlannedRecord(stored);
        if (!planned && stored.is_object() && stored.value("inOffice", Json()) == Json(inOffice))
            return RecordChange::keep();
        DayRecord record = stored.is_object() ? DayRecord::fromStored(stored, id) : DayRecord::newDay(id);
        record.setInOffice(inOffice);
        Json out = record.stored();
        out.erase("planned");
        return RecordChange::write(out);
    };
    const Outcome written = router.update(daysSchema, id.toStdString(), setPlace);
    if (!written.ok)
        return "cannot record " + id.toStdString() + ": " + written.error;
    // A change the store could not apply answers why in "refused".
    if (const auto refused = written.value.find("refused");
        refused != written.value.end() && refused->is_string())
        return "cannot record " + id.toStdString() + ": " + refused->get<std::string>();
    return std::nullopt;
}

} // namespace morvanta
