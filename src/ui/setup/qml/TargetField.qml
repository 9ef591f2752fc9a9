import QtQuick
import QtQuick.Templates as T
import Morvanta

// An office-target field of the Settings screen: the UI's text field for a
// number of percent from 0 to 100, 96 by 36 px, with a muted "%" sign inside
// its right edge.
//
//   TargetField { key: "inOfficeTargetDays"; stored: guard.settings; onCommitted: guard.refreshSettings() }
//
// The text starts as the stored value (the shortest decimal form, "0" when
// the record has none) and afterwards changes only by typing and by the
// arrow keys (0.1 a press). Each time the field loses the focus, also by
// Enter and also when nothing changed, the text is read as a number with
// "." or the locale's decimal separator (empty or unreadable: 0), rounded
// to one decimal, brought into 0..100, shown again in its shortest form
// and written into the stored record under `key`; committed() follows a
// successful write. When the value had to be brought into range, or the
// text was no number, `note` says so until the text is edited again.
TextField {
    id: field

    // The settings key this field writes.
    property string key
    // The settings record the first text comes from.
    property var stored

    // Whose decimal separator is read besides ".".
    property var locale: Qt.locale()
    readonly property string decimalPoint: locale.decimalPoint
    // What the last commit changed to fit, "" when nothing worth a word.
    property string note: ""

    signal committed()

    function noteFor(fit, value) {
        if (fit === "raised" || fit === "lowered")
            return qsTr("Changed to %1 to fit 0 to 100 %").arg(OfficeTargetText.text(value));
        if (fit === "unreadable")
            return qsTr("Not a number; changed to 0");
        return "";
    }

    function commit() {
        const value = OfficeTargetText.read(text, decimalPoint);
        note = noteFor(OfficeTargetText.fit(text, decimalPoint), value);
        text = OfficeTargetText.text(value);
        writer.writeKey(key, value, ok => {
            if (ok)
                field.committed();
        });
    }

    implicitWidth: 96
    rightPadding: Style.space3 + percent.width + 6
    inputMethodHints: Qt.ImhFormattedNumbersOnly
    // What a number field lets through: digits, sign, the decimal
    // separators and exponent. A comma always gets through, so that a
    // number typed with one is read (or said to be unreadable), never
    // silently run together.
    validator: RegularExpressionValidator {
        regularExpression: new RegExp("[-+0-9.,eE" + field.decimalPoint.replace(/[\\\]^-]/g, "\\$&") + "]*")
    }

    Component.onCompleted: text = OfficeTargetText.storedText(stored ? stored[key] : undefined)

    onTextEdited: note = ""
    onActiveFocusChanged: {
        if (!activeFocus)
            commit();
    }
    // Enter takes the focus away, which stores the value.
    Keys.onReturnPressed: event => {
        event.accepted = true;
        field.focus = false;
    }
    Keys.onEnterPressed: event => {
        event.accepted = true;
        field.focus = false;
    }
    Keys.onUpPressed: event => {
        event.accepted = true;
        note = "";
        text = OfficeTargetText.step(text, 1, decimalPoint);
    }
    Keys.onDownPressed: event => {
        event.accepted = true;
        note = "";
        text = OfficeTargetText.step(text, -1, decimalPoint);
    }

    SettingsWriter {
        id: writer
    }

    Text {
        id: percent
        objectName: "percentSign"
        anchors.right: parent.right
        anchors.rightMargin: Style.space3
        anchors.verticalCenter: parent.verticalCenter
        text: "%"
        font.pixelSize: Style.fontSm
        color: Style.mutedForeground
        Accessible.ignored: true
    }
}
