import QtQuick
import Morvanta

// The Issue Trackers section of the setup wizard and the Settings screen:
// the heading, the tracker rows and the add form. The screen gives its own
// tracker list.
//
//   UseTrackers { id: trackers }
//   TrackersSection { width: Math.min(448, parent.width); trackerList: trackers }
//
// Add (the button, or Enter in a field) needs both values non-empty after
// trimming and an address that makes links (http:// or https://, said under
// the form otherwise); it starts the add and clears both fields at once.
Column {
    id: section
    objectName: "trackersSection"

    property UseTrackers trackerList
    // An add was tried with an address that makes no links.
    property bool addAttempted: false
    readonly property bool canAdd: titleField.text.trim() !== "" && urlField.text.trim() !== ""
                                   && !urlHint.problem

    function add() {
        if (urlHint.problem)
            addAttempted = true;
        if (!canAdd || !trackerList)
            return;
        trackerList.addTracker(titleField.text.trim(), urlField.text.trim());
        titleField.text = "";
        urlField.text = "";
        addAttempted = false;
    }

    spacing: Style.space4

    Column {
        width: parent.width
        spacing: Style.space1

        Text {
            objectName: "trackersHeading"
            width: parent.width
            text: qsTr("Issue Trackers")
            font.pixelSize: Style.font2xl
            font.bold: true
            color: Style.foreground
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: qsTr("Add your issue tracker base URLs so ticket and epic references become clickable links.")
            font.pixelSize: Style.fontSm
            color: Style.mutedForeground
            wrapMode: Text.Wrap
        }
    }

    Column {
        objectName: "trackerRows"
        width: parent.width
        spacing: Style.space2
        visible: section.trackerList !== null && section.trackerList.count > 0

        Repeater {
            model: section.trackerList

            // Outer ids used here: qmllint 6.4 calls any id used across a
            // component boundary unqualified (Bound components come with 6.5),
            // hence the disables.
            TrackerRow {
                objectName: "trackerRow" + index
                width: parent.width
                trackerList: section.trackerList // qmllint disable unqualified
                lastFocus: titleField // qmllint disable unqualified
            }
        }
    }

    Column {
        width: parent.width
        spacing: Style.space2

        Row {
            objectName: "addTrackerForm"
            width: parent.width
            spacing: Style.space2

            TextField {
                id: titleField
                objectName: "newTrackerTitle"
                width: (parent.width - addButton.width - 2 * parent.spacing) / 2
                placeholderText: qsTr("Title (e.g. Jira, GitHub)")
                onAccepted: section.add()
            }
            TextField {
                id: urlField
                objectName: "newTrackerUrl"
                width: titleField.width
                placeholderText: qsTr("Base URL (e.g. https://tracker.example.com/browse/)")
                Accessible.description: urlHint.visible ? urlHint.message : ""
                onAccepted: section.add()
                onTextChanged: {
                    if (text.trim() === "")
                        section.addAttempted = false;
                }
            }
            Button {
                id: addButton
                objectName: "addTrackerButton"
                anchors.verticalCenter: parent.verticalCenter
                size: "sm"
                icon.name: "plus"
                text: qsTr("Add")
                enabled: section.canAdd
                onClicked: section.add()
            }
        }
        TrackerUrlHint {
            id: urlHint
            width: parent.width
            url: urlField.text.trim()
            attempted: section.addAttempted
            onFixRequested: url => {
                urlField.text = url;
                urlField.forceActiveFocus();
            }
        }
    }
}
