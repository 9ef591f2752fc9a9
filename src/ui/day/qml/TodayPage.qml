import QtQuick
import Morvanta

// The Today screen: the day editor for the Date id taken when the screen
// is made, with the Refresh and Import actions. It does not follow the
// clock: after midnight it keeps the day it opened with until Refresh,
// which moves to today's Date id (or reads the shown day again when that
// is still today). Under the settings guard: nothing is drawn while the
// guard reads the settings, and without settings the guard sends the
// person to the setup wizard.
Item {
    id: page

    property string dateId: DayInfo.todayDateId()
    readonly property Item editor: loader.item

    objectName: "todayPage"
    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    function refresh() {
        const today = DayInfo.todayDateId()
        if (today !== dateId)
            dateId = today
        else if (loader.item)
            loader.item.reload()
    }

    SettingsGuard {
        id: guard
    }

    Loader {
        id: loader
        width: page.width
        height: item ? item.implicitHeight : 0
        active: !guard.loading
        sourceComponent: DayEditor {
            dateId: page.dateId
            todayActions: true
            onRefreshRequested: page.refresh()
        }
    }
}
