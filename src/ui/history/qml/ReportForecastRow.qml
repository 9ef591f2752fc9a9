import QtQuick
import Morvanta

// The row under the Reports table's year row for the current month: its
// label ("Forecast · March 2025", wrapped when long) in the month column, then one forecast
// line per target side by side, wrapping when the table is narrow, and with
// a weekly target this week's line ("2 more office days this week"), whose
// formula shows in a tooltip and is its accessible description. Nothing is
// drawn without either (another year shown, no target).
//
//   ReportForecastRow { width: ...; labelWidth: ...; forecast: report.forecast; weekDue: report.weekDue }
Column {
    id: forecastRow

    // ReportsModel.forecast: {label, lines} or null.
    property var forecast: null
    // ReportsModel.weekDue: {text, due, description, tone} or null.
    property var weekDue: null
    readonly property string caption: forecast ? forecast.label : qsTr("This week")
    // The width of the table's month column.
    property real labelWidth: 160

    objectName: "forecastRow"
    visible: !!forecast || !!weekDue
    Accessible.role: Accessible.Row
    Accessible.name: visible ? caption : ""

    Rectangle {
        width: parent.width
        height: 1
        color: Style.border
    }
    Item {
        width: parent.width
        height: Math.max(40, Math.max(lines.implicitHeight, label.implicitHeight) + 2 * Style.space2)

        Text {
            id: label
            objectName: "forecastLabel"
            width: forecastRow.labelWidth
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: Style.space2
            rightPadding: Style.space2
            wrapMode: Text.Wrap
            text: forecastRow.caption
            color: Style.foreground
            font.pixelSize: Style.fontSm
            font.weight: Font.Medium
        }
        Flow {
            id: lines
            x: forecastRow.labelWidth + Style.space2
            width: parent.width - x - Style.space2
            anchors.verticalCenter: parent.verticalCenter
            spacing: Style.space6

            Repeater {
                model: forecastRow.forecast ? forecastRow.forecast.lines : []

                ForecastLine {
                    required property var modelData
                    width: parent ? Math.min(implicitWidth, parent.width) : implicitWidth
                    line: modelData.text
                    tone: modelData.tone
                    // The week's line among the forecast's has the formula of
                    // `weekDue`.
                    description: modelData.description
                                 ?? (forecastRow.weekDue && forecastRow.weekDue.text === modelData.text // qmllint disable unqualified
                                     ? forecastRow.weekDue.description ?? "" : "") // qmllint disable unqualified
                }
            }
            // The week's line when the forecast has none (no monthly target).
            ForecastLine {
                objectName: "weekDueLine"
                visible: !!forecastRow.weekDue
                         && !(forecastRow.forecast && forecastRow.forecast.lines.some(entry => entry.text === forecastRow.weekDue.text))
                width: parent ? Math.min(implicitWidth, parent.width) : implicitWidth
                line: forecastRow.weekDue ? forecastRow.weekDue.text : ""
                tone: forecastRow.weekDue ? forecastRow.weekDue.tone : ""
                description: forecastRow.weekDue ? forecastRow.weekDue.description ?? "" : ""
            }
        }
    }
}
