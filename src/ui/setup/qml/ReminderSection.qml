import QtQuick
import QtQuick.Templates as T
import Morvanta

// The Settings screen's reminder and background section:
//  - "Remind me to record the day" with its time (the settings key
//    reminderTime, "HH:mm"; none: no reminder);
//  - "Start at login", this computer's autostart entry (AutostartEntry),
//    and under it whether such a start keeps the window hidden;
//  - "Keep running when the window is closed" (keepRunning).
// Each writes its own key when it is used, then has the shared settings
// read again, which the reminder and the background follow.
Column {
    id: section
    objectName: "reminderSection"

    // The settings record as shared, read again after each write here.
    readonly property var stored: Settings.settings

    readonly property string storedTime: stored && typeof stored.reminderTime === "string" ? stored.reminderTime : ""
    readonly property bool keepRunning: !!(stored && stored.keepRunning === true)
    readonly property alias autostart: entry

    // "9:5", "09:05", "905" and "0905" read as 09:05; "" for anything else.
    function normalTime(text) {
        const match = /^\s*(\d{1,2})(?::|\.|h)?(\d{2})\s*$/.exec(text);
        if (!match)
            return "";
        const hours = Number(match[1]);
        const minutes = Number(match[2]);
        if (hours > 23 || minutes > 59)
            return "";
        return String(hours).padStart(2, "0") + ":" + String(minutes).padStart(2, "0");
    }

    function write(key, value) {
        writer.writeKey(key, value, ok => {
            if (ok)
                Settings.refreshSettings();
        });
    }

    function commitTime() {
        const time = normalTime(timeField.text);
        if (time === "") {
            timeField.note = qsTr("Not a time; write it as 17:30");
            timeField.text = section.storedTime !== "" ? section.storedTime : "17:00";
            return;
        }
        timeField.note = "";
        timeField.text = time;
        if (remindBox.checked && time !== section.storedTime)
            write("reminderTime", time);
    }

    spacing: Style.space2

    SettingsWriter {
        id: writer
    }
    AutostartEntry {
        id: entry
    }

    // A tick box with its text on the right; the text is its accessible name.
    component CheckRow: T.CheckBox {
        id: box

        // The label makes room for the box with its left padding.
        implicitWidth: label.implicitWidth
        implicitHeight: Math.max(20, label.implicitHeight)
        padding: 0
        spacing: Style.space2
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        opacity: enabled ? 1 : 0.5

        Accessible.role: Accessible.CheckBox
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: checked

        indicator: Item {
            y: (box.height - 16) / 2
            implicitWidth: 16
            implicitHeight: 16
            FocusRing {
                faceRadius: Style.radiusPlain
                shown: box.visualFocus
            }
            Rectangle {
                anchors.fill: parent
                radius: Style.radiusPlain
                color: box.checked ? Style.primary : Style.dark ? Style.alpha(Style.input, 0.3) : "transparent"
                border.width: 1
                border.color: box.checked ? Style.primary : box.visualFocus ? Style.ring : Style.input
            }
            Icon {
                anchors.centerIn: parent
                visible: box.checked
                name: "check"
                size: 14
                color: Style.primaryForeground
            }
        }
        contentItem: Text {
            id: label
            leftPadding: 16 + box.spacing
            verticalAlignment: Text.AlignVCenter
            text: box.text
            font.pixelSize: Style.fontSm
            color: Style.foreground
            wrapMode: Text.Wrap
        }
    }

    SectionHeading {
        level: "field"
        objectName: "reminderTitle"
        width: parent.width
        text: qsTr("Reminder and Background")
    }

    Row {
        spacing: Style.space3

        CheckRow {
            id: remindBox
            objectName: "remindCheck"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Remind me to record the day")
            checked: section.storedTime !== ""
            onToggled: {
                if (checked) {
                    const time = section.normalTime(timeField.text);
                    section.write("reminderTime", time !== "" ? time : "17:00");
                } else {
                    section.write("reminderTime", null);
                }
            }
        }
        TextField {
            id: timeField
            objectName: "reminderTime"
            property string note: ""
            implicitWidth: 80
            anchors.verticalCenter: parent.verticalCenter
            enabled: remindBox.checked
            placeholderText: qsTr("17:00")
            Accessible.name: qsTr("Reminder time")
            inputMethodHints: Qt.ImhTime
            Component.onCompleted: text = section.storedTime !== "" ? section.storedTime : "17:00"
            onTextEdited: note = ""
            onActiveFocusChanged: {
                if (!activeFocus)
                    section.commitTime();
            }
            Keys.onReturnPressed: event => {
                event.accepted = true;
                timeField.focus = false;
            }
            Keys.onEnterPressed: event => {
                event.accepted = true;
                timeField.focus = false;
            }
        }
    }
    Text {
        objectName: "reminderTimeNote"
        width: parent.width
        visible: text !== ""
        text: timeField.note
        font.pixelSize: Style.fontXs
        color: Style.foreground
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    CheckRow {
        objectName: "keepRunningCheck"
        width: Math.min(implicitWidth, parent.width)
        text: qsTr("Keep running when the window is closed")
        checked: section.keepRunning
        onToggled: section.write("keepRunning", checked)
    }

    CheckRow {
        objectName: "autostartCheck"
        width: Math.min(implicitWidth, parent.width)
        text: qsTr("Start at login")
        checked: entry.enabled
        onToggled: {
            entry.enabled = checked;
            checked = Qt.binding(() => entry.enabled);
        }
    }
    CheckRow {
        objectName: "autostartBackgroundCheck"
        x: 16 + Style.space2
        width: Math.min(implicitWidth, parent.width - x)
        enabled: entry.enabled
        text: qsTr("Start in the background (with the window closed)")
        checked: entry.background
        onToggled: {
            entry.background = checked;
            checked = Qt.binding(() => entry.background);
        }
    }
    Text {
        objectName: "autostartProblem"
        width: parent.width
        visible: text !== ""
        text: entry.problem
        font.pixelSize: Style.fontXs
        color: Style.destructive
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
