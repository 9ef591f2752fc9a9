import QtQuick
import Morvanta

// How the office targets are counted, under the two targets of the
// Settings screen's In Office section: the basis ("As specified", the
// default, or "Working days") as a bordered group of two buttons with, under
// it, one line per basis showing what it makes of the current month, and
// the weekly target (office days a week; empty or 0 for none). Both are kept
// in the shared policy record; a choice is written when it is made, the
// weekly target when its field loses the focus (also by Enter).
//
//   PolicySection { width: parent.width; policy: usePolicy; examples: policyExamples
//                   captionWidth: inOfficeSection.captionWidth }
//
// A policy record that cannot be followed (damaged, or from a newer
// version) is said above the choice; the targets then count as specified.
Column {
    id: section
    objectName: "policySection"

    property UsePolicy policy
    property PolicyExamples examples
    // The width of the captions' column, shared with the target rows above.
    property real captionWidth: 112
    readonly property var captions: [qsTr("Counted over"), qsTr("Weekly target")]
    // What this section's captions need on one line, for the owner that
    // sizes the column (following a change of the metrics' font).
    readonly property real captionsWidth: policyCaptionMetrics.height > 0
        ? Math.max(...captions.map(caption => policyCaptionMetrics.advanceWidth(caption))) : 0

    // The basis shown as chosen: the stored one, or the one just clicked
    // while its write is on its way.
    property string chosenBasis: policy ? policy.basis : "specified"
    readonly property var exampleLines: ({
        specified: examples ? examples.specified : "",
        workingDays: examples ? examples.workingDays : ""
    })

    function choose(basis) {
        if (!policy || policy.loading)
            return;
        chosenBasis = basis;
        policy.save(basis, policy.officeDaysPerWeek, ok => {
            // A refused write leaves the stored choice shown.
            if (!ok && section.policy)
                section.chosenBasis = Qt.binding(() => section.policy ? section.policy.basis : "specified");
        });
    }

    // The weekly field's text as a count: empty is none (0).
    function commitWeekly() {
        if (!policy || policy.loading)
            return;
        const count = weeklyField.text === "" ? 0 : parseInt(weeklyField.text, 10);
        weeklyField.text = count > 0 ? String(count) : "";
        if (count !== policy.officeDaysPerWeek)
            policy.save(chosenBasis, count);
    }

    spacing: Style.space2

    FontMetrics {
        id: policyCaptionMetrics
        font.pixelSize: Style.fontSm
    }

    Connections {
        target: section.policy
        function onPolicyChanged() {
            section.chosenBasis = section.policy.basis;
            if (!weeklyField.activeFocus)
                weeklyField.text = section.policy.officeDaysPerWeek > 0 ? String(section.policy.officeDaysPerWeek) : "";
        }
    }

    Text {
        objectName: "policyProblem"
        width: parent.width
        visible: text !== ""
        text: section.policy ? section.policy.problem : ""
        font.pixelSize: Style.fontXs
        color: Style.destructive
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    Row {
        objectName: "basisRow"
        width: parent.width
        spacing: Style.space2

        Text {
            objectName: "basisCaption"
            width: section.captionWidth
            anchors.verticalCenter: parent.verticalCenter
            text: section.captions[0]
            font.pixelSize: Style.fontSm
            color: Style.foreground
            wrapMode: Text.Wrap
        }
        Rectangle {
            objectName: "basisChoice"
            implicitWidth: basisButtons.implicitWidth + 2
            implicitHeight: basisButtons.implicitHeight + 2
            radius: Style.radiusMd
            color: "transparent"
            border.width: 1
            border.color: Style.dark ? Style.input : Style.border
            Accessible.role: Accessible.Grouping
            Accessible.name: qsTr("Counted over")

            Row {
                id: basisButtons
                x: 1
                y: 1

                Repeater {
                    model: section.policy ? section.policy.basisOptions : []

                    // Outer ids used here: qmllint 6.4 calls any id used across
                    // a component boundary unqualified (Bound components come
                    // with 6.5), hence the disables.
                    SegmentButton {
                        required property var modelData
                        required property int index

                        objectName: "basis_" + modelData.key
                        text: modelData.text
                        position: index === 0 ? "first" : "last"
                        highlighted: section.chosenBasis === modelData.key // qmllint disable unqualified
                        enabled: section.policy !== null && !section.policy.loading // qmllint disable unqualified
                        Accessible.description: section.exampleLines[modelData.key] ?? "" // qmllint disable unqualified
                        onClicked: section.choose(modelData.key) // qmllint disable unqualified
                    }
                }
            }
        }
    }

    // What each basis makes of the current month; the chosen one in the
    // text colour, the other muted.
    Column {
        objectName: "basisExamples"
        x: section.captionWidth + Style.space2
        width: parent.width - x
        spacing: Style.space1

        Repeater {
            model: section.policy ? section.policy.basisOptions : []

            // Outer ids used here: qmllint 6.4 calls any id used across a
            // component boundary unqualified (Bound components come with
            // 6.5), hence the disables.
            Text {
                required property var modelData
                readonly property bool chosen: section.chosenBasis === modelData.key // qmllint disable unqualified

                objectName: "example_" + modelData.key
                width: parent.width
                visible: (section.exampleLines[modelData.key] ?? "") !== "" // qmllint disable unqualified
                text: modelData.text + " \u2014 " + (section.exampleLines[modelData.key] ?? "") // qmllint disable unqualified
                font.pixelSize: Style.fontXs
                color: chosen ? Style.foreground : Style.mutedForeground
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Row {
        id: weeklyRow
        objectName: "weeklyTargetRow"
        width: parent.width
        spacing: Style.space2

        Text {
            objectName: "weeklyCaption"
            width: section.captionWidth
            anchors.verticalCenter: parent.verticalCenter
            text: section.captions[1]
            font.pixelSize: Style.fontSm
            color: Style.foreground
            wrapMode: Text.Wrap

            MouseArea {
                anchors.fill: parent
                onClicked: weeklyField.forceActiveFocus()
            }
        }
        TextField {
            id: weeklyField
            objectName: "officeDaysPerWeek"
            width: 96
            enabled: section.policy !== null && !section.policy.loading
            placeholderText: qsTr("None")
            inputMethodHints: Qt.ImhDigitsOnly
            // One digit from 0 to the week's seven days, or nothing.
            validator: RegularExpressionValidator {
                regularExpression: /[0-7]?/
            }
            Accessible.name: qsTr("Weekly target")
            Accessible.description: qsTr("Office days a week; empty or 0 for none")

            Component.onCompleted: {
                if (section.policy && section.policy.officeDaysPerWeek > 0)
                    text = String(section.policy.officeDaysPerWeek);
            }
            onActiveFocusChanged: {
                if (!activeFocus)
                    section.commitWeekly();
            }
            // Enter takes the focus away, which stores the value.
            Keys.onReturnPressed: event => {
                event.accepted = true;
                weeklyField.focus = false;
            }
            Keys.onEnterPressed: event => {
                event.accepted = true;
                weeklyField.focus = false;
            }
        }
        Text {
            objectName: "weeklyTrailing"
            width: Math.min(implicitWidth, weeklyRow.width - x)
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("office days a week")
            font.pixelSize: Style.fontSm
            color: Style.mutedForeground
            wrapMode: Text.Wrap

            MouseArea {
                anchors.fill: parent
                onClicked: weeklyField.forceActiveFocus()
            }
        }
    }
}
