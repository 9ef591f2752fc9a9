import QtQuick
import Morvanta.Host

// The content of the main window. The window itself (title, size, no system
// frame) comes from the host's window table; this page fills it.
Rectangle {
    id: page
    objectName: "mainPage"

    // The theme's named colour roles take over from these two once the
    // theme object exists; until then the page is plain light or dark.
    color: Platform.prefersDark ? "#1e1e1e" : "#ffffff"

    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Morvanta")
}
