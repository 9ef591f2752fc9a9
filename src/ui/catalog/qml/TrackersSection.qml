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

        // The two fields share one line with the button while the address's
        // placeholder (with its example address) fits in half of what the
        // button leaves; in a narrower section the title takes a line of its
        // own, and the address the next one, beside the button where the
        // placeholder still fits there, else the whole line with the button
        // below it at the right. The example is never cut off.
        Item {
            id: addForm
            objectName: "addTrackerForm"

            readonly property real gap: Style.space2
            readonly property real sharedWidth: (width - addButton.width - 2 * gap) / 2
            readonly property real placeholderWidth:
                Math.ceil(urlPlaceholder.advanceWidth) + urlField.leftPadding + urlField.rightPadding
            readonly property int lines: placeholderWidth <= sharedWidth ? 1
                                         : placeholderWidth <= width - addButton.width - gap ? 2 : 3

            width: parent.width
            height: lines === 1 ? Math.max(titleField.height, addButton.height)
                    : lines === 2 ? titleField.height + gap + Math.max(urlField.height, addButton.height)
                    : titleField.height + gap + urlField.height + gap + addButton.height

            TextMetrics {
                id: urlPlaceholder
                font: urlField.font
                text: urlField.placeholderText
            }

            TextField {
                id: titleField
                objectName: "newTrackerTitle"
                width: addForm.lines === 1 ? addForm.sharedWidth : addForm.width
                placeholderText: qsTr("Title (e.g. Jira, GitHub)")
                onAccepted: section.add()
            }
            TextField {
                id: urlField
                objectName: "newTrackerUrl"
                x: addForm.lines === 1 ? titleField.width + addForm.gap : 0
                y: addForm.lines === 1 ? 0 : titleField.height + addForm.gap
                width: addForm.lines === 1 ? addForm.sharedWidth
                       : addForm.lines === 2 ? addForm.width - addButton.width - addForm.gap : addForm.width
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
                x: addForm.width - width
                y: addForm.lines === 3 ? urlField.y + urlField.height + addForm.gap
                                       : urlField.y + Math.round((urlField.height - height) / 2)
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
