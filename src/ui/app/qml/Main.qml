import QtQuick
import Morvanta

// The content of the main window: the page background and the screen for
// the current path. The theme holder, the navigation history and the
// settings context are the application's singletons (Theme, Router,
// Settings); this scene is the route table inside them. Every screen but the
// setup wizard is drawn inside the main layout, below the header; the setup
// wizard is drawn alone, below a header without navigation; a path that no
// route takes leaves the window empty.
//
// The platform name comes from the host when Style is first read, which
// happens while this scene is made, before its first frame.
Rectangle {
    id: main
    objectName: "mainPage"

    // The route table: Router.routeName → the screen's component. A route
    // without an entry shows an empty content area. The screen is sized to
    // the content area's width; its implicitHeight decides whether the area
    // scrolls.
    readonly property var screens: ({
        "today": todayScreen,
        "history": historyScreen,
        "addDay": addDayScreen,
        "conflicts": conflictsScreen,
        "day": dayScreen,
        "reports": reportsScreen,
        "labels": labelsScreen,
        "settings": settingsScreen,
        "search": searchScreen,
        "setupWizard": setupWizardScreen
    })

    readonly property bool hasRoute: Router.routeName !== ""
    readonly property Component screen: hasRoute ? (screens[Router.routeName] ?? null) : null

    Component { id: todayScreen; TodayPage {} }
    Component { id: historyScreen; HistoryPage {} }
    Component { id: addDayScreen; AddDayPage {} }
    Component { id: conflictsScreen; ConflictsPage {} }
    Component { id: dayScreen; DayPage {} }
    Component { id: reportsScreen; ReportsPage {} }
    Component { id: labelsScreen; LabelsPage {} }
    Component { id: settingsScreen; SettingsPage {} }
    Component { id: searchScreen; SearchPage {} }
    Component { id: setupWizardScreen; SetupWizard {} }

    color: Style.background
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Morvanta")

    // The header and the layout are made once for the screens inside it and
    // kept while moving between them; leaving for a screen drawn alone
    // drops them.
    Loader {
        id: layoutLoader
        objectName: "layoutLoader"
        anchors.fill: parent
        active: main.hasRoute && Router.insideLayout
        // Outer ids used here: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5), hence the
        // disables.
        sourceComponent: MainLayout {
            screen: main.screen // qmllint disable unqualified
        }
    }

    Loader {
        id: aloneLoader
        objectName: "aloneLoader"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: aloneHeader.bottom
        anchors.bottom: parent.bottom
        active: main.hasRoute && !Router.insideLayout
        sourceComponent: active ? main.screen : null
    }

    // A screen drawn alone (the setup wizard) has the header without its
    // navigation: the drag area and the window buttons. Made after the
    // screen, so that Tab reaches the screen's controls first.
    Loader {
        id: aloneHeader
        objectName: "aloneHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: item ? (item as Item).implicitHeight : 0
        active: aloneLoader.active
        sourceComponent: TitleBar {
            navigation: false
        }
    }

    // A screen drawn alone (the setup wizard) shows what the store could
    // not do over its lower edge.
    StoreNotice {
        objectName: "aloneStoreNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Style.space3
        height: implicitHeight
        visible: shown && aloneLoader.active
        z: 2
    }

    // The record deleted last (a day, a label, an issue tracker) can be
    // written back while this shows.
    UndoNotice {
        id: deletionNotice
        objectName: "deletionNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Style.space3
        height: implicitHeight
        z: 3
        shown: RecentDeletion.available
        text: RecentDeletion.text
        onUndo: RecentDeletion.undo()
        onDismissed: RecentDeletion.dismiss()
    }
    Timer {
        id: deletionTimer
        // Long enough to read and reach; a newer deletion starts it again.
        interval: 15000
        onTriggered: RecentDeletion.dismiss()
    }
    Connections {
        target: RecentDeletion
        function onChanged() {
            if (RecentDeletion.available)
                deletionTimer.restart()
            else
                deletionTimer.stop()
        }
    }

    // Changes an earlier run never saved, offered over whatever screen is
    // shown first.
    RecoveredNotice {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Style.space3
        height: implicitHeight
        z: 3
    }

    // Ctrl+Q ends the program the same way as closing its window: what is
    // being typed is saved first.
    Shortcut {
        // StandardKey (QKeySequence's key list) is missing from Qt 6.4's type
        // information for qmllint, though the engine knows it.
        sequences: [StandardKey.Quit] // qmllint disable unqualified
        context: Qt.ApplicationShortcut
        onActivated: WindowShell.quit()
    }

    // Back and forward through the navigation history.
    Shortcut {
        sequence: "Alt+Left"
        onActivated: Router.back()
    }
    Shortcut {
        sequence: "Alt+Right"
        onActivated: Router.forward()
    }
    // The mouse's back and forward buttons, anywhere in the window. Other
    // buttons pass through to what lies below.
    MouseArea {
        objectName: "historyButtons"
        anchors.fill: parent
        z: 1
        acceptedButtons: Qt.BackButton | Qt.ForwardButton
        onClicked: mouse => {
            if (mouse.button === Qt.BackButton)
                Router.back();
            else
                Router.forward();
        }
    }
}
