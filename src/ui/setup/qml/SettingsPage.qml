import QtQuick
import Morvanta

// The Settings screen at "/settings": the theme, the label display mode,
// the database folder, the snapshots, the two office-attendance targets
// with the way they are counted (PolicySection), the public holidays
// (HolidaysSection) and the issue trackers, one section under another.
// Every control writes its own key of the settings record (or its own
// record: the policy, a holiday) when it is used (each reading the stored
// record just before); there is no Save for the screen as a whole. Draws nothing until
// its copy of the settings record has been read; the tracker list fills
// in when its listing arrives.
Item {
    id: page
    objectName: "settingsPage"

    readonly property bool ready: !pageGuard.loading
    readonly property alias guard: pageGuard
    readonly property alias trackerList: pageTrackers
    readonly property alias holidays: pageHolidays
    readonly property alias policy: pagePolicy
    readonly property alias policyExamples: pageExamples

    implicitWidth: 640
    implicitHeight: content.item ? (content.item as Item).implicitHeight + 2 * 16 : 0

    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Settings")

    SettingsGuard {
        id: pageGuard
    }
    UseTrackers {
        id: pageTrackers
    }
    // The days tell which years a calendar file's yearly holidays are
    // expanded over, and which days of this month are absences for the
    // policy's examples.
    UseDays {
        id: pageDays
    }
    HolidayList {
        id: pageHolidays
        dayList: pageDays
    }
    UsePolicy {
        id: pagePolicy
    }
    PolicyExamples {
        id: pageExamples
        dayList: pageDays
        holidays: pageHolidays
        daysTarget: Settings.inOfficeTargetDays
        weekdaysTarget: Settings.inOfficeTargetWeekdays
    }

    // Made once the copy has arrived: the target fields and the folder
    // section take their first values from it.
    Loader {
        id: content
        x: 16
        y: 16
        width: parent.width - 2 * 16
        active: page.ready
        // Outer ids used here: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5), hence the
        // disables.
        sourceComponent: Column {
            spacing: Style.space8

            Column {
                width: parent.width
                spacing: Style.space2

                SectionHeading {
                    level: "field"
                    objectName: "themeTitle"
                    width: parent.width
                    text: qsTr("Theme")
                }
                ThemeToggle {
                }
            }

            Column {
                width: parent.width
                spacing: Style.space2

                SectionHeading {
                    level: "field"
                    objectName: "labelDisplayTitle"
                    width: parent.width
                    text: qsTr("Label Display")
                }
                LabelDisplaySelector {
                }
            }

            DatabaseLocation {
                width: Math.min(448, parent.width)
                initialFolder: {
                    const record = pageGuard.settings;
                    return record && record.database && typeof record.database.url === "string"
                        ? record.database.url : "";
                }
                buildOnStored: true
            }

            SnapshotSection {
                width: Math.min(448, parent.width)
            }

            ReminderSection {
                width: Math.min(448, parent.width)
            }

            Column {
                id: inOfficeSection
                objectName: "inOfficeSection"
                width: parent.width
                spacing: Style.space2

                readonly property var targets: [
                    { key: "inOfficeTargetDays", caption: qsTr("Days target"),
                      trailing: qsTr("of days in office per month") },
                    { key: "inOfficeTargetWeekdays", caption: qsTr("Weekdays target"),
                      trailing: qsTr("of weekdays in office per month") }
                ]
                // The captions' column: 112 px, or as wide as the widest
                // caption needs to stay on one line (a larger font, a longer
                // translation), the same for all rows so the fields align.
                // The metrics' height is named so that the width follows a
                // change of their font: advanceWidth() alone would not.
                readonly property real captionWidth: captionMetrics.height > 0 ? Math.max(112, Math.ceil(Math.max(
                    policySection.captionsWidth,
                    ...targets.map(target => captionMetrics.advanceWidth(target.caption)))) + 1) : 112

                FontMetrics {
                    id: captionMetrics
                    font.pixelSize: Style.fontSm
                }

                SectionHeading {
                    level: "field"
                    objectName: "inOfficeTitle"
                    width: parent.width
                    text: qsTr("In Office")
                }

                Repeater {
                    model: inOfficeSection.targets

                    // One clickable unit: a click on the caption or the
                    // trailing text puts the focus in the field. Under it,
                    // while there is one, the field's note on how the value
                    // was made to fit.
                    // Outer ids used here: qmllint 6.4 calls any id used across
                    // a component boundary unqualified (Bound components come
                    // with 6.5), hence the disables.
                    Column {
                        id: targetUnit
                        required property var modelData
                        width: parent.width
                        spacing: Style.space1

                        Row {
                            id: targetRow
                            objectName: targetUnit.modelData.key + "Row"
                            width: parent.width
                            spacing: Style.space2

                            Text {
                                objectName: "caption"
                                width: inOfficeSection.captionWidth // qmllint disable unqualified
                                anchors.verticalCenter: parent.verticalCenter
                                text: targetUnit.modelData.caption
                                font.pixelSize: Style.fontSm
                                color: Style.foreground
                                wrapMode: Text.Wrap

                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: targetField.forceActiveFocus()
                                }
                            }
                            TargetField {
                                id: targetField
                                objectName: targetUnit.modelData.key
                                key: targetUnit.modelData.key
                                stored: pageGuard.settings // qmllint disable unqualified
                                Accessible.name: targetUnit.modelData.caption
                                onCommitted: pageGuard.refreshSettings() // qmllint disable unqualified
                            }
                            Text {
                                objectName: "trailing"
                                width: Math.min(implicitWidth, targetRow.width - x)
                                anchors.verticalCenter: parent.verticalCenter
                                text: targetUnit.modelData.trailing
                                font.pixelSize: Style.fontSm
                                color: Style.mutedForeground
                                wrapMode: Text.Wrap

                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: targetField.forceActiveFocus()
                                }
                            }
                        }
                        Text {
                            objectName: targetUnit.modelData.key + "Note"
                            x: targetField.x
                            width: parent.width - x
                            visible: text !== ""
                            text: targetField.note
                            font.pixelSize: Style.fontXs
                            color: Style.foreground
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.AlertMessage
                            Accessible.name: text
                        }
                    }
                }

                PolicySection {
                    id: policySection
                    width: parent.width
                    topPadding: Style.space2
                    captionWidth: inOfficeSection.captionWidth
                    policy: pagePolicy // qmllint disable unqualified
                    examples: pageExamples // qmllint disable unqualified
                }
            }

            HolidaysSection {
                width: Math.min(448, parent.width)
                holidays: pageHolidays // qmllint disable unqualified
            }

            TrackersSection {
                width: Math.min(448, parent.width)
                trackerList: page.trackerList // qmllint disable unqualified
            }
        }
    }
}
