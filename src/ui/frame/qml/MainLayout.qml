import QtQuick
import QtQuick.Controls.Basic as Basic
import Morvanta

// The frame of every screen but the setup wizard: the header at the top at
// its natural height, and below it the content area with the current
// screen, taking the rest of the height. Only the content area scrolls, and
// only when the screen is taller than it.
Item {
    id: layout

    // The component of the screen to show; null shows an empty content area.
    property Component screen
    readonly property alias titleBar: titleBar_
    readonly property alias content: content_
    readonly property alias screenItem: screenLoader.item

    TitleBar {
        id: titleBar_
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: implicitHeight
    }

    // What could not be saved or read, between the header and the screen.
    StoreNotice {
        id: storeNotice
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: titleBar_.bottom
        anchors.margins: shown ? 12 : 0
        height: implicitHeight
    }

    Flickable {
        id: content_
        objectName: "contentArea"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: storeNotice.bottom
        anchors.topMargin: storeNotice.shown ? 12 : 0
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, screenLoader.item ? (screenLoader.item as Item).implicitHeight : 0)
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.Pane

        Loader {
            id: screenLoader
            objectName: "screenLoader"
            width: content_.width
            height: content_.contentHeight
            sourceComponent: layout.screen
            // A different screen starts at its top.
            onSourceComponentChanged: content_.contentY = 0
        }

        Basic.ScrollBar.vertical: Basic.ScrollBar {
            objectName: "contentScrollBar"
            policy: content_.contentHeight > content_.height ? Basic.ScrollBar.AlwaysOn
                                                             : Basic.ScrollBar.AlwaysOff
            contentItem: Rectangle {
                implicitWidth: 6
                radius: width / 2
                color: Style.grey400
            }
        }
    }
}
