import QtQuick
import Morvanta
import Morvanta.Host
// Qualified: the module Morvanta has a type of the same name as the
// navigation history singleton.
import Morvanta.App as App

// The content of the main window: the page background and the screen for
// the current path. The theme holder, the navigation history and the
// settings context are the application's singletons (Theme, Router,
// Settings); this scene is the route table inside them. Every screen but the
// setup wizard is drawn inside the main layout, below the header; the setup
// wizard is drawn alone; a path that no route takes leaves the window empty.
//
// The platform name comes from the host when Style is first read, which
// happens while this scene is made, before its first frame.
Rectangle {
    id: main
    objectName: "mainPage"

    // The route table: Router.routeName → the screen's QML file, by its URL
    // in the resources beside its module's qmldir (for example
    // "qrc:/Morvanta/Day/TodayPage.qml"). An empty entry shows an empty
    // content area. The screen is sized to the content area's width; its
    // implicitHeight decides whether the area scrolls.
    readonly property var screens: ({
        "today": "qrc:/Morvanta/Day/TodayPage.qml",
        "history": "qrc:/Morvanta/History/HistoryPage.qml",
        "addDay": "qrc:/Morvanta/History/AddDayPage.qml",
        "day": "qrc:/Morvanta/History/DayPage.qml",
        "reports": "qrc:/Morvanta/History/ReportsPage.qml",
        "labels": "qrc:/Morvanta/Catalog/LabelsPage.qml",
        "settings": "qrc:/Morvanta/Catalog/SettingsPage.qml",
        "setupWizard": "qrc:/Morvanta/SetupWizard.qml"
    })

    readonly property bool hasRoute: App.Router.routeName !== ""
    readonly property string screen: hasRoute ? (screens[App.Router.routeName] ?? "") : ""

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
        active: main.hasRoute && App.Router.insideLayout
        sourceComponent: MainLayout {
            screen: main.screen
        }
    }

    Loader {
        id: aloneLoader
        objectName: "aloneLoader"
        anchors.fill: parent
        active: main.hasRoute && !App.Router.insideLayout
        source: active ? main.screen : ""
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

    // Ctrl+Q ends the program the same way as closing its window: what is
    // being typed is saved first.
    Shortcut {
        sequences: [StandardKey.Quit]
        context: Qt.ApplicationShortcut
        onActivated: WindowShell.close()
    }

    // Back and forward through the navigation history.
    Shortcut {
        sequence: "Alt+Left"
        onActivated: App.Router.back()
    }
    Shortcut {
        sequence: "Alt+Right"
        onActivated: App.Router.forward()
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
                App.Router.back();
            else
                App.Router.forward();
        }
    }
}
