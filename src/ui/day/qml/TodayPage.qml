import QtQuick
import Morvanta

// The Today screen: the day editor for today's Date id, with the Refresh
// and Import actions. It follows the clock (TodayFollower): after midnight
// it moves to the new day as soon as no text field of it has focus; what was
// typed goes to the day it was typed on. Refresh reads the clock and moves
// to today's Date id, or reads the shown day again when that is still
// today. Under the settings guard: nothing is drawn while the
// guard reads the settings, and without settings the guard sends the
// person to the setup wizard. F5 and Ctrl+R do what Refresh does.
Item {
    id: page

    readonly property string dateId: follower.dateId
    readonly property DayEditor editor: loader.item as DayEditor

    objectName: "todayPage"
    implicitWidth: editor ? editor.implicitWidth : 0
    implicitHeight: (editor ? editor.implicitHeight : 0) + noticeSpace
    // Room for the notice of working days without a record, over the editor.
    readonly property real noticeSpace: catchUpNotice.shown ? catchUpNotice.height + Style.space4 : 0

    function refresh() {
        if (!follower.follow() && !follower.behind && editor)
            editor.reload()
    }

    TodayFollower {
        id: follower
        scope: page
    }

    SettingsGuard {
        id: guard
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: page.editor !== null && page.editor.ready
        onActivated: page.refresh()
    }

    CatchUpNotice {
        id: catchUpNotice
        x: Style.space4
        y: Style.space4
        width: page.width - 2 * Style.space4
        height: implicitHeight
        dayList: page.editor ? page.editor.dayList : null
        holidays: page.editor ? page.editor.holidays : null
    }

    Loader {
        id: loader
        y: page.noticeSpace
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
