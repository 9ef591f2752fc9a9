import QtQuick
import QtQuick.Layouts
import Morvanta

// One list section of the day editor: a heading (icon, colour and caption,
// with an optional control at its right end), a sortable list of the day's
// entries that takes part in the drags of `frame`, a muted line in place of
// the list while it has nothing to show, and whatever the user adds below
// (the form that adds an entry).
//
//   DayListSection {
//       id: blockers
//       frame: sortFrame; key: "blockers"; listName: "blockerList"
//       icon: "construction"; iconColor: Style.amber; title: qsTr("Blockers")
//       model: day.blockers
//       delegate: BlockerItem { width: blockers.width; ... }
//       emptyName: "blockersEmpty"; emptyText: qsTr("No blockers.")
//       onReorderRequested: (movedId, targetId) => day.move(UseDay.Blockers, movedId, targetId)
//       AddItemForm { width: parent.width; ... }
//   }
//
// listShown     whether the list is drawn (default: it has rows)
// emptyText, emptyShown, emptyName
//               the muted line, when it is drawn (default: when it has a
//               text) and its objectName
// trailing      an item set at the heading's right end
// addField      the add form's field, which takes the keyboard focus when
//               the list's last row is deleted from the keyboard
Column {
    id: section

    property SortableFrame frame
    property string key
    property string icon
    property color iconColor: Style.foreground
    property string title
    property alias model: list_.model
    property alias delegate: list_.delegate
    property string listName
    property bool listShown: list_.count > 0
    property string emptyText
    property bool emptyShown: emptyText !== ""
    property string emptyName
    property Item trailing
    property alias addField: list_.addField
    readonly property alias list: list_

    signal reorderRequested(string movedId, string targetId)

    spacing: Style.space2
    z: frame && frame.activeList === key ? 1 : 0

    function placeTrailing() {
        if (trailing)
            trailing.parent = headingRow;
    }
    onTrailingChanged: placeTrailing()
    Component.onCompleted: placeTrailing()

    RowLayout {
        id: headingRow
        width: parent.width
        SectionHeading {
            icon: section.icon
            iconColor: section.iconColor
            text: section.title
        }
        Item {
            Layout.fillWidth: true
        }
    }

    SortableList {
        id: list_
        objectName: section.listName
        width: parent.width
        frame: section.frame
        key: section.key
        visible: section.listShown
        onReorderRequested: (movedId, targetId) => section.reorderRequested(movedId, targetId)
    }
    Text {
        objectName: section.emptyName
        visible: section.emptyShown
        text: section.emptyText
        font.pixelSize: Style.fontSm
        color: Style.mutedForeground
    }
}
