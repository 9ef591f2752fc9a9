import QtQuick
import Morvanta

// What the days folder holds besides the day records, so that nothing is
// counted or hidden without the person knowing: days with copies left by a
// sync client ("2 days have conflicting copies", with "Review"), record
// files that could not be read (each with its name and reason on demand,
// and "Show file" to find it in the file manager), and other files.
//
//   SyncNotice { width: parent.width; dayList: useDays }                // all days
//   SyncNotice { dayList: useDays; dateId: "2025-01-09"; loadProblem: … }  // one day
//
// With `dateId` set only what concerns that day is shown: its copies, its
// own record file when it could not be read (`loadProblem`, or the listing
// names it), and no other files. Nothing is drawn while there is nothing
// to say.
Rectangle {
    id: notice
    objectName: "syncNotice"

    property UseDays dayList: null
    // "" for the whole folder; else the shown day.
    property string dateId: ""
    // Why the shown day's record could not be read ("" when it could).
    property string loadProblem: ""

    readonly property var conflicts: {
        if (!dayList)
            return [];
        const all = dayList.conflictDays;
        return dateId === "" ? all : Array.from(all).filter(day => day.dateId === dateId);
    }
    readonly property var unreadable: {
        const all = dayList ? dayList.unreadableFiles : [];
        if (dateId === "")
            return all;
        const own = Array.from(all).filter(entry => entry.file === dateId + ".json");
        if (own.length === 0 && loadProblem !== "")
            return [{ file: dateId + ".json", reason: loadProblem }];
        return own;
    }
    readonly property var others: dayList && dateId === "" ? dayList.otherFiles : []
    readonly property bool shown: conflicts.length > 0 || unreadable.length > 0 || others.length > 0
    property bool detailsOpen: false

    // The file in the days folder of the database, for the file manager.
    function pathOf(file) {
        const folder = Settings.recordFolder("days");
        return folder === "" ? "" : folder + "/" + file;
    }

    visible: shown
    implicitHeight: shown ? column.implicitHeight + 2 * 12 : 0
    color: Style.alpha(Style.amber, Style.dark ? 0.2 : 0.12)
    border.width: 1
    border.color: Style.alpha(Style.amber, 0.6)
    radius: Style.radiusMd

    Accessible.role: Accessible.AlertMessage
    Accessible.name: conflictLine.text !== "" ? conflictLine.text : unreadableLine.text
    Accessible.description: Array.from([conflictLine.text, unreadableLine.text, otherLine.text]).filter(t => t !== "").join(". ")

    Row {
        id: layoutRow
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 10

        Icon {
            id: icon
            name: "alert"
            size: 20
            color: Style.amber600
        }

        Column {
            id: column
            width: layoutRow.width - icon.width - layoutRow.spacing
            spacing: Style.space2

            // Days with copies.
            Row {
                visible: notice.conflicts.length > 0
                width: parent.width
                spacing: Style.space2

                Text {
                    id: conflictLine
                    objectName: "syncConflictText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - reviewButton.width - parent.spacing
                    text: notice.conflicts.length === 0 ? ""
                          : notice.dateId !== "" ? qsTr("This day has conflicting copies")
                          : notice.conflicts.length === 1 ? qsTr("1 day has conflicting copies")
                          : qsTr("%1 days have conflicting copies").arg(notice.conflicts.length)
                    font.pixelSize: Style.fontSm
                    font.weight: Font.Medium
                    color: Style.foreground
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
                Button {
                    id: reviewButton
                    objectName: "syncReviewButton"
                    variant: "outline"
                    size: "sm"
                    text: qsTr("Review")
                    labelMode: "text"
                    onClicked: Router.navigate("/history/conflicts")
                }
            }

            // Record files that could not be read.
            Row {
                visible: notice.unreadable.length > 0
                width: parent.width
                spacing: Style.space2

                Text {
                    id: unreadableLine
                    objectName: "syncUnreadableText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - detailsButton.width - parent.spacing
                    text: notice.unreadable.length === 0 ? ""
                          : notice.dateId !== "" ? qsTr("This day's record file could not be read")
                          : notice.unreadable.length === 1 ? qsTr("1 record file could not be read")
                          : qsTr("%1 record files could not be read").arg(notice.unreadable.length)
                    font.pixelSize: Style.fontSm
                    font.weight: Font.Medium
                    color: Style.foreground
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
                Button {
                    id: detailsButton
                    objectName: "syncDetailsButton"
                    variant: "ghost"
                    size: "sm"
                    text: notice.detailsOpen ? qsTr("Hide details") : qsTr("Details")
                    labelMode: "text"
                    onClicked: notice.detailsOpen = !notice.detailsOpen
                }
            }

            Repeater {
                model: notice.detailsOpen ? notice.unreadable : []

                // The notice's ids inside the delegate are fine for the
                // engine; qmllint of Qt 6.4 reports them as unqualified,
                // hence the disables.
                Row {
                    id: entry
                    required property var modelData
                    width: column.width // qmllint disable unqualified
                    spacing: Style.space2

                    Column {
                        width: parent.width - showButton.width - parent.spacing
                        anchors.verticalCenter: parent.verticalCenter

                        Text {
                            objectName: "syncUnreadableFile"
                            width: parent.width
                            text: entry.modelData.file
                            font.pixelSize: Style.fontSm
                            color: Style.foreground
                            elide: Text.ElideMiddle
                        }
                        Text {
                            objectName: "syncUnreadableReason"
                            width: parent.width
                            text: entry.modelData.reason
                            font.pixelSize: Style.fontXs
                            color: Style.mutedForeground
                            wrapMode: Text.Wrap
                        }
                    }
                    Button {
                        id: showButton
                        objectName: "syncShowFileButton"
                        anchors.verticalCenter: parent.verticalCenter
                        variant: "outline"
                        size: "xs"
                        text: qsTr("Show file")
                        labelMode: "text"
                        Accessible.description: entry.modelData.file
                        onClicked: {
                            const error = Platform.showFile(notice.pathOf(entry.modelData.file)); // qmllint disable unqualified
                            if (error !== "")
                                console.warn(error);
                        }
                    }
                }
            }

            // Files that are neither days nor copies of one.
            Text {
                id: otherLine
                objectName: "syncOtherText"
                visible: notice.others.length > 0
                width: parent.width
                text: notice.others.length === 0 ? ""
                      : notice.others.length === 1
                        ? qsTr("1 file in the days folder is not a day record: %1").arg(notice.others[0])
                        : qsTr("%1 files in the days folder are not day records: %2")
                            .arg(notice.others.length).arg(notice.others.join(", "))
                font.pixelSize: Style.fontSm
                color: Style.mutedForeground
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
    }
}
