import QtQuick
import Morvanta

// Working days since the last recorded one that have no record, named
// above Today ("3 working days have no record: Wednesday, Thursday,
// Friday") with "Record them", which opens the short form to set each
// day's place and type, and "Dismiss", which hides the notice until the
// next start. Nothing is drawn when no day is missing.
//
//   CatchUpNotice { dayList: editor.dayList; holidays: editor.holidays }
Rectangle {
    id: notice
    objectName: "catchUpNotice"

    property alias dayList: catchUp.dayList
    property alias holidays: catchUp.holidays
    readonly property alias catchUp: catchUp
    readonly property bool shown: catchUp.shown
    property bool recording: false

    visible: shown
    implicitHeight: shown ? column.implicitHeight + 2 * Style.space3 : 0
    color: Style.alpha(Style.blue, Style.dark ? 0.2 : 0.08)
    border.width: 1
    border.color: Style.alpha(Style.blue, 0.5)
    radius: Style.radiusMd

    Accessible.role: Accessible.AlertMessage
    Accessible.name: catchUp.text

    CatchUp {
        id: catchUp
        onShownChanged: {
            if (!shown)
                notice.recording = false
        }
    }

    Column {
        id: column
        x: Style.space3
        y: Style.space3
        width: parent.width - 2 * Style.space3
        spacing: Style.space2

        Text {
            objectName: "catchUpText"
            width: parent.width
            text: catchUp.text
            font.pixelSize: Style.fontSm
            font.weight: Font.Medium
            color: Style.foreground
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            Accessible.ignored: true
        }
        Row {
            visible: !notice.recording
            spacing: Style.space2
            Button {
                objectName: "catchUpRecordButton"
                variant: "default"
                size: "sm"
                labelMode: "text"
                text: qsTr("Record them")
                onClicked: notice.recording = true
            }
            Button {
                objectName: "catchUpDismissButton"
                variant: "outline"
                size: "sm"
                labelMode: "text"
                text: qsTr("Dismiss")
                onClicked: catchUp.dismiss()
            }
        }
        Loader {
            width: parent.width
            active: notice.recording
            sourceComponent: CatchUpForm {
                width: column.width // qmllint disable unqualified
                catchUp: notice.catchUp // qmllint disable unqualified
                onFinished: notice.recording = false // qmllint disable unqualified
            }
        }
    }
}
