import QtQuick
import Morvanta

// One day of the History calendar (a row of CalendarMonthCells): what the
// day was by its colour and by its letter (O office, R remote, S sick, L
// annual leave, H public holiday, W weekend; a plan the lower-case letter
// of its place on an outlined, unfilled place), the day number when
// `showNumber`, a ring on today, the focus ring, and the whole day in a
// tooltip and in what a screen reader is told. The keys go to `keyHandler`
// (CalendarView.handleKey); a click selects and opens the day.
Item {
    id: cell

    required property int day
    required property string dateId
    required property string kind
    required property string letter
    required property bool planned
    required property bool hasRecord
    required property int taskCount
    required property string holiday
    required property bool isToday
    required property bool isFuture
    required property bool isSelected
    required property string spokenName

    property bool showNumber: true
    // function (event, dateId): handles a key pressed on the day.
    property var keyHandler: null
    signal activated(string dateId)

    readonly property bool blank: day === 0
    readonly property color hue: ({ office: Style.orange, remote: Style.blue, sick: Style.red,
                                     leave: Style.teal, holiday: Style.purple, weekend: Style.muted })[kind]
                                  ?? Style.border
    readonly property real round: Math.min(Style.radiusSm, height / 4)

    objectName: blank ? "blankDay" : "calendarDay" + dateId

    Accessible.role: Accessible.Button
    Accessible.name: spokenName
    Accessible.ignored: blank
    Accessible.focusable: !blank
    Accessible.onPressAction: if (!blank) cell.activated(dateId)

    // Kept while focused: a place that is focused when the month changes
    // must not drop out of the tab order under the focus.
    activeFocusOnTab: activeFocus || (!blank && isSelected)
    Keys.onPressed: event => {
        if (!cell.blank && cell.keyHandler)
            cell.keyHandler(event, cell.dateId);
    }

    Rectangle {
        objectName: "dayFace"
        anchors.fill: parent
        anchors.margins: 1
        visible: !cell.blank
        radius: cell.round
        // A plan is outlined in its place's colour; a recorded day, a
        // holiday and a weekend are filled.
        color: cell.planned || cell.kind === "none" ? "transparent"
             : Style.alpha(cell.hue, cell.kind === "weekend" ? 1 : Style.dark ? 0.45 : 0.3)
        border.width: cell.planned ? 2 : 1
        border.color: cell.planned ? cell.hue
                    : cell.kind === "none" ? Style.border
                    : Style.alpha(cell.hue, 0.9)
    }

    // Today: a second ring inside the face.
    Rectangle {
        objectName: "todayMark"
        visible: cell.isToday
        anchors.fill: parent
        anchors.margins: cell.showNumber ? 3 : 2
        radius: Math.max(0, cell.round - 2)
        color: "transparent"
        border.width: cell.showNumber ? 2 : 1
        border.color: Style.foreground
    }

    Text {
        objectName: "dayNumber"
        visible: cell.showNumber && !cell.blank
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: Style.space2
        anchors.topMargin: Style.space1
        text: cell.day
        color: Style.foreground
        font.pixelSize: Style.fontSm
        font.weight: cell.isToday ? Font.Bold : Font.Normal
    }

    Text {
        objectName: "dayLetter"
        visible: !cell.blank && cell.letter !== ""
        anchors.centerIn: cell.showNumber ? undefined : parent
        anchors.right: cell.showNumber ? parent.right : undefined
        anchors.bottom: cell.showNumber ? parent.bottom : undefined
        anchors.rightMargin: Style.space2
        anchors.bottomMargin: Style.space1
        text: cell.letter
        // The weekend's letter stays quiet: most of a year is weekends.
        color: cell.kind === "weekend" && !cell.hasRecord ? Style.mutedForeground : Style.foreground
        font.pixelSize: cell.showNumber ? Style.fontSm : Math.max(9, Math.round(cell.height * 0.55))
        font.weight: cell.kind === "weekend" ? Font.Normal : Font.DemiBold
    }

    // A holiday that was also recorded keeps its sign: a dot top right.
    Rectangle {
        objectName: "holidayDot"
        visible: !cell.blank && cell.holiday !== "" && cell.kind !== "holiday"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Math.max(2, Math.round(parent.height / 10))
        width: 5
        height: 5
        radius: 2.5
        color: Style.purple
    }

    FocusRing {
        objectName: "dayFocusRing"
        z: 2
        inset: true
        faceRadius: cell.round
        shown: cell.activeFocus
    }

    Tooltip {
        objectName: "dayTooltip"
        text: cell.spokenName
        inverted: false
        distance: 2
        delay: 300
        shown: !cell.blank && pointer.containsMouse
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        enabled: !cell.blank
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: cell.activated(cell.dateId)
    }
}
