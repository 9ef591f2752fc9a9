import QtQuick
import Morvanta

// The Today screen: the day editor for the Date id taken when the screen
// is made, with the Refresh and Import actions. It does not follow the
// clock: after midnight it keeps the day it opened with until Refresh,
// which moves to today's Date id (or reads the shown day again when that
// is still today). Under the settings guard: nothing is drawn while the
// guard reads the settings, and without settings the guard sends the
// person to the setup wizard. F5 and Ctrl+R do what Refresh does.
Item {
    id: page

    property string dateId: DayInfo.todayDateId()
    readonly property DayEditor editor: loader.item as DayEditor

    objectName: "todayPage"
    implicitWidth: editor ? editor.implicitWidth : 0
    implicitHeight: editor ? editor.implicitHeight : 0

    function refresh() {
        const today = DayInfo.todayDateId()
        if (today !== dateId)
            dateId = today
        else if (editor)
            editor.reload()
    }

    SettingsGuard {
        id: guard
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: page.editor !== null && page.editor.ready
        onActivated: page.refresh()
    }

    Loader {
        id: loader
        width: page.width
        height: page.editor ? page.editor.implicitHeight : 0
        active: !guard.loading
        // The page's id inside the component is fine for the engine; qmllint
        // of Qt 6.4 reports it as unqualified, hence the disables.
        sourceComponent: DayEditor {
            dateId: page.dateId // qmllint disable unqualified
            todayActions: true
            onRefreshRequested: page.refresh() // qmllint disable unqualified
        }
    }
}
