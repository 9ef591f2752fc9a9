import QtQuick
import Morvanta

// Under a tracker's Base URL field: says that the address must start with
// http:// or https:// while it cannot make links, and offers to put
// "https://" before an address that names no scheme of its own
// ("linear.app/acme/issue/"). A press on the offer reports the new address
// with fixRequested(url); the field takes it.
//
//   TrackerUrlHint { url: urlField.text.trim(); attempted: form.attempted
//                    onFixRequested: url => urlField.text = url }
//
// While the text is still the start of "https://" (being typed) the hint
// waits, unless `attempted` says that the person tried to store it.
Flow {
    id: hint

    // The trimmed address in the field.
    property string url
    // An add or save was tried with this address.
    property bool attempted: false

    readonly property bool problem: url !== "" && !TrackerLinks.isLinkBase(url)
    readonly property string suggestion: problem ? TrackerLinks.suggestedLinkBase(url) : ""
    readonly property string message: qsTr("The address must start with http:// or https://.")
    readonly property bool shown: problem && (attempted || !TrackerLinks.startsLinkBase(url))

    signal fixRequested(string url)

    objectName: "trackerUrlHint"
    visible: shown
    spacing: Style.space2

    Text {
        objectName: "trackerUrlHintText"
        width: Math.min(implicitWidth, hint.width)
        height: Math.max(implicitHeight, fixButton.visible ? fixButton.height : 0)
        verticalAlignment: Text.AlignVCenter
        text: hint.message
        font.pixelSize: Style.fontXs
        color: Style.destructive
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Button {
        id: fixButton
        objectName: "trackerUrlFixButton"
        visible: hint.suggestion !== ""
        variant: "outline"
        size: "xs"
        labelMode: "icon-text"
        text: qsTr("Add https://")
        onClicked: hint.fixRequested(hint.suggestion)
    }
}
