import QtQuick
import Morvanta

// The public holidays as a screen shows them: a UseHolidays whose
// `dateNames` (Date id -> name) and `keptYears` (oldest first) follow every
// listing. UseHolidays works its `names` and `years` out as the list
// changes, on the same signal that tells bindings they changed, and a
// binding can run first and keep what was there before; these two are read
// again once the listing is taken in.
//
//   HolidayList { id: holidays }
//   Text { text: holidays.dateNames[dateId] ?? "" }
UseHolidays {
    id: list

    // Counts the listings taken in.
    property int revision: 0
    readonly property var dateNames: revision >= 0 ? names : ({})
    readonly property var keptYears: revision >= 0 ? years : []

    function takeListing() {
        revision = revision + 1;
    }

    onRecordsChanged: Qt.callLater(list.takeListing)
}
