import QtQuick
import Morvanta

// One forecast line of the office figures ("Weekdays target: 3 of 9 open
// weekdays needed"): the target's name in the muted colour, what it still
// needs in its tone's colour: green when on track, amber while reachable,
// the theme's error red when out of reach. The words carry the state, so a
// screen reader reads the whole line and colour is never the only sign.
// A line with a `description` (its formula) shows it in a tooltip under the
// pointer and gives it as its accessible description.
//
//   ForecastLine { width: parent.width; line: entry.text; tone: entry.tone; description: entry.description ?? "" }
Text {
    id: forecastLine

    // The line as OfficeFigures or ReportsModel give it.
    property string line
    // "met", "due" or "out".
    property string tone
    // The formula behind the line, "" for none.
    property string description

    readonly property int split: line.indexOf(": ")
    readonly property color toneColor: tone === "met" ? Style.green600
                                     : tone === "due" ? Style.amber600
                                     : tone === "out" ? Style.destructive : Style.foreground

    objectName: "forecastLine"
    wrapMode: Text.Wrap
    font.pixelSize: Style.fontSm
    textFormat: Text.StyledText
    color: toneColor
    text: split < 0 ? line
                    : "<font color=\"" + Style.mutedForeground + "\">" + line.slice(0, split + 1) + "</font>"
                      + line.slice(split + 1)
    Accessible.role: Accessible.StaticText
    Accessible.name: line
    Accessible.description: description

    HoverHandler {
        id: hover
        enabled: forecastLine.description !== ""
    }
    Tooltip {
        objectName: "forecastTooltip"
        text: forecastLine.description
        inverted: false
        arrow: true
        distance: 2
        delay: 300
        shown: hover.hovered
    }
}
