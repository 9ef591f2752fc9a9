import QtQuick
import Morvanta

// The review of conflicting copies: for each day that has copies beside
// its record, every version side by side (file, modification time, day
// type, location, tasks, blockers, questions, notes), "Keep this version"
// on each and "Merge" for the day. Each step is asked first; the day's
// record is written before the copies that went into it are deleted.
//
// A screen reader is given each day's versions as a table: one row per
// version, named by its file, whose cells say what they hold ("Tasks:
// Write the report").
Item {
    id: page
    objectName: "conflictsPage"

    readonly property alias days: useDays
    readonly property alias review: review_
    // Cleared when the screen goes: an answer that comes later is dropped.
    readonly property var lifetime: ({ alive: true })
    property string lastError: ""

    function confirmKeep(day, version) {
        const life = lifetime;
        const others = day.versions.length - 1;
        const message = version.isDayRecord
            ? (others === 1 ? qsTr("Keep the day's own record and delete its other version?")
                            : qsTr("Keep the day's own record and delete its %1 other versions?").arg(others))
            : others === 1 ? qsTr("Make %1 the record of this day and delete the other version?").arg(version.file)
                           : qsTr("Make %1 the record of this day and delete the other versions?").arg(version.file);
        Platform.askQuestion(qsTr("Keep this version"), message, "warning", yes => {
            if (yes && life.alive)
                review_.keep(day.dateId, version.id, error => { if (life.alive) page.lastError = error });
        });
    }

    function confirmMerge(day) {
        const life = lifetime;
        const versions = day.versions.length === 2
            ? qsTr("both versions") : qsTr("all %1 versions").arg(day.versions.length);
        const copies = day.versions.filter(version => !version.isDayRecord).length === 1
            ? qsTr("the copy") : qsTr("the copies");
        Platform.askQuestion(qsTr("Merge"),
                             qsTr("Put the tasks, blockers, questions and notes of %1 into the day's record and delete %2?")
                                 .arg(versions).arg(copies),
                             "warning", yes => {
            if (yes && life.alive)
                review_.merge(day.dateId, error => { if (life.alive) page.lastError = error });
        });
    }

    Component.onDestruction: lifetime.alive = false

    implicitHeight: content.implicitHeight + 2 * 16

    UseDays {
        id: useDays
    }
    ConflictReview {
        id: review_
        dayList: useDays
    }

    Column {
        id: content
        x: 16
        y: 16
        width: parent.width - 2 * 16
        spacing: Style.space4

        Row {
            spacing: Style.space2

            Button {
                objectName: "backToHistoryButton"
                variant: "outline"
                size: "sm"
                icon.name: "chevron-left"
                text: qsTr("History")
                labelMode: "icon-text"
                onClicked: Router.navigate("/history")
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Conflicting copies")
                font.pixelSize: Style.fontLg
                font.weight: Font.DemiBold
                color: Style.foreground
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        Text {
            objectName: "conflictsEmptyText"
            visible: !useDays.loading && !review_.loading && review_.days.length === 0
            text: qsTr("No day has conflicting copies.")
            color: Style.mutedForeground
            font.pixelSize: Style.fontSm
        }

        Text {
            objectName: "conflictsErrorText"
            visible: page.lastError !== ""
            width: parent.width
            text: page.lastError
            color: Style.destructive
            font.pixelSize: Style.fontSm
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        // Outer ids used in the delegates: fine for the engine, reported as
        // unqualified by qmllint of Qt 6.4, hence the disables.
        Repeater {
            model: review_.days

            Column {
                id: dayBlock
                required property var modelData
                objectName: "conflictDay_" + modelData.dateId
                width: content.width // qmllint disable unqualified
                spacing: Style.space2

                Item {
                    width: parent.width
                    height: mergeButton.height

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: dayBlock.modelData.heading
                        font.pixelSize: Style.fontBase
                        font.weight: Font.DemiBold
                        color: Style.foreground
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Button {
                        id: mergeButton
                        objectName: "mergeButton"
                        anchors.right: parent.right
                        size: "sm"
                        text: qsTr("Merge")
                        labelMode: "text"
                        enabled: !review_.busy && dayBlock.modelData.versions.every(v => v.readable) // qmllint disable unqualified
                        onClicked: page.confirmMerge(dayBlock.modelData) // qmllint disable unqualified
                    }
                }

                Row {
                    id: versionRow
                    width: parent.width
                    spacing: Style.space3
                    Accessible.role: Accessible.Table
                    Accessible.name: qsTr("Versions of %1").arg(dayBlock.modelData.heading)

                    Repeater {
                        model: dayBlock.modelData.versions

                        Rectangle {
                            id: card
                            required property var modelData
                            objectName: "version_" + modelData.id
                            width: (versionRow.width - (dayBlock.modelData.versions.length - 1) * versionRow.spacing) // qmllint disable unqualified
                                   / dayBlock.modelData.versions.length
                            height: cardColumn.implicitHeight + 2 * 12
                            radius: Style.radiusMd
                            color: Style.background
                            border.width: 1
                            border.color: Style.border
                            Accessible.role: Accessible.Row
                            Accessible.name: modelData.file

                            Column {
                                id: cardColumn
                                x: 12
                                y: 12
                                width: parent.width - 24
                                spacing: Style.space1

                                component Line: Text {
                                    // What the cell holds, for a screen reader.
                                    property string caption
                                    width: cardColumn.width // qmllint disable unqualified
                                    font.pixelSize: Style.fontSm
                                    color: Style.foreground
                                    wrapMode: Text.Wrap
                                    Accessible.role: Accessible.Cell
                                    Accessible.name: caption !== "" ? caption + ": " + text.replace(/\n/g, ", ") : text
                                }
                                component Caption: Text {
                                    width: cardColumn.width // qmllint disable unqualified
                                    font.pixelSize: Style.fontXs
                                    font.weight: Font.Medium
                                    color: Style.mutedForeground
                                    topPadding: Style.space1
                                    Accessible.ignored: true
                                }

                                Text {
                                    objectName: "versionFile"
                                    width: parent.width
                                    text: card.modelData.file
                                    font.pixelSize: Style.fontSm
                                    font.weight: Font.DemiBold
                                    color: Style.foreground
                                    elide: Text.ElideMiddle
                                    Accessible.role: Accessible.Cell
                                    Accessible.name: text
                                }
                                Caption {
                                    text: (card.modelData.isDayRecord ? qsTr("The day's record") : qsTr("Copy"))
                                          + (card.modelData.modified !== "" ? " · " + card.modelData.modified : "")
                                    Accessible.ignored: false
                                    Accessible.role: Accessible.Cell
                                    Accessible.name: text
                                }
                                Line {
                                    visible: !card.modelData.readable
                                    text: card.modelData.reason
                                    color: Style.destructive
                                }
                                Line {
                                    objectName: "versionSummary"
                                    visible: card.modelData.readable
                                    text: card.modelData.readable
                                          ? card.modelData.dayTypeText + " · "
                                            + (card.modelData.inOffice ? qsTr("Office") : qsTr("Remote"))
                                          : ""
                                }
                                Caption { visible: card.modelData.readable; text: qsTr("Tasks") }
                                Line {
                                    objectName: "versionTasks"
                                    caption: qsTr("Tasks")
                                    visible: card.modelData.readable
                                    text: card.modelData.readable && card.modelData.tasks.length > 0
                                          ? card.modelData.tasks.join("\n") : "—"
                                }
                                Caption { visible: card.modelData.readable; text: qsTr("Blockers") }
                                Line {
                                    caption: qsTr("Blockers")
                                    visible: card.modelData.readable
                                    text: card.modelData.readable && card.modelData.blockers.length > 0
                                          ? card.modelData.blockers.join("\n") : "—"
                                }
                                Caption { visible: card.modelData.readable; text: qsTr("Questions") }
                                Line {
                                    caption: qsTr("Questions")
                                    visible: card.modelData.readable
                                    text: card.modelData.readable && card.modelData.questions.length > 0
                                          ? card.modelData.questions.join("\n") : "—"
                                }
                                Caption { visible: card.modelData.readable; text: qsTr("Notes") }
                                Line {
                                    objectName: "versionNotes"
                                    caption: qsTr("Notes")
                                    visible: card.modelData.readable
                                    text: card.modelData.readable && card.modelData.notes !== ""
                                          ? card.modelData.notes : "—"
                                }
                                Item { width: 1; height: Style.space2 }
                                Button {
                                    objectName: "keepButton"
                                    variant: "outline"
                                    size: "sm"
                                    text: qsTr("Keep this version")
                                    labelMode: "text"
                                    enabled: !review_.busy && card.modelData.readable // qmllint disable unqualified
                                    Accessible.description: card.modelData.file
                                    onClicked: page.confirmKeep(dayBlock.modelData, card.modelData) // qmllint disable unqualified
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
