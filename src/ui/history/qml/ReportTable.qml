import QtQuick
import Morvanta

// The Reports table: the header row, the month rows (highlighted under the
// pointer), the quarter rows and the year row, each group set apart by a
// thicker line, the sums drawn in medium weight. The month rows are a
// ReportsModel, the quarter rows its `quarterRows`, the year row its
// `yearRow`: `cells` are the texts under `columns`, `descriptions` the
// formula of each; the due columns are amber while days are due and green
// at 0. A cell with a formula shows it in a tooltip under the pointer.
//
// A screen reader is given a table of a header row of column headers and
// one row per month (and quarter, and the year) of cells; a cell's
// description is its formula, a due cell's starting with "due" or "met", as
// its colour does.
Rectangle {
    id: table
    objectName: "reportTable"

    property var columns: []
    property var rows: null
    property var yearRow: null
    // ReportsModel.quarterRows: the quarters' rows, newest first.
    property var quarterRows: []
    // ReportsModel.widestCells: per column the longest text of its cells.
    property var widestCells: []
    // ReportsModel.forecast and weekDue, shown in a row under the year row.
    property var forecast: null
    property var weekDue: null

    // Each column as wide as the longest word of its header (headers wrap
    // between words, onto a second line when they must) or its widest
    // cell, whichever is wider, plus the cells' padding. The month column
    // takes what is left over, so every column fits the window's default
    // width; only a larger font can make the table wider than that.
    readonly property var columnWidths: columns.map((text, column) => Math.ceil(Math.max(
        longestWord(text), cellMetrics.advanceWidth(widestCells[column] ?? ""),
        ...quarterRows.map(row => cellMetrics.advanceWidth(row.cells[column] ?? "")))) + 2 * Style.space2 + 1)
    readonly property real figuresWidth: columnWidths.slice(1).reduce((sum, w) => sum + w, 0)
    readonly property real firstWidth: Math.max(columnWidths[0] ?? 0, width - 2 - figuresWidth)
    // The narrowest width that shows every column whole.
    readonly property real neededWidth: 2 + (columnWidths[0] ?? 0) + figuresWidth
    // The header row: one line, or as many as its most wrapped header needs.
    readonly property real headerHeight: {
        let tallest = 0;
        for (let i = 0; i < headerCells.count; ++i) {
            const cell = headerCells.itemAt(i);
            if (cell)
                tallest = Math.max(tallest, cell.contentHeight);
        }
        return Math.max(Math.round(40 * Style.textScale), Math.ceil(tallest) + 2 * Style.space2);
    }

    implicitHeight: body.implicitHeight + 2
    radius: Style.radiusMd
    color: "transparent"
    border.width: 1
    border.color: Style.border

    Accessible.role: Accessible.Table
    Accessible.name: qsTr("In Office")

    function cellWidth(column) {
        return column === 0 ? firstWidth : columnWidths[column] ?? 0;
    }

    function longestWord(text) {
        return Math.max(0, ...text.split(" ").map(word => headerMetrics.advanceWidth(word)));
    }

    FontMetrics {
        id: headerMetrics
        font.pixelSize: Style.fontSm
        font.weight: Font.Medium
    }
    // The year row's cells are in medium weight, the widest of the body.
    FontMetrics {
        id: cellMetrics
        font.pixelSize: Style.fontSm
        font.weight: Font.Medium
    }

    // The colour of a cell: the due columns by their figure.
    function cellColor(row, column) {
        const header = columns[column];
        if (header === "Days Due")
            return row.daysDue > 0 ? Style.amber600 : Style.green600;
        if (header === "Weekdays Due")
            return row.weekdaysDue > 0 ? Style.amber600 : Style.green600;
        return Style.foreground;
    }

    // The word a due cell's colour stands for: "due" while days are due,
    // "met" at 0; nothing for the other columns.
    function cellState(row, column) {
        const header = columns[column];
        if (header === "Days Due")
            return row.daysDue > 0 ? qsTr("due") : qsTr("met");
        if (header === "Weekdays Due")
            return row.weekdaysDue > 0 ? qsTr("due") : qsTr("met");
        return "";
    }

    // What a screen reader is told of a cell: its state and its formula.
    function cellDescription(row, column) {
        return [cellState(row, column), row.descriptions[column] ?? ""].filter(part => part !== "").join(", ");
    }

    component Cell: Text {
        height: parent ? parent.height : 0
        leftPadding: Style.space2
        rightPadding: Style.space2
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Style.fontSm
        elide: Text.ElideRight
    }

    component Line: Rectangle {
        width: parent ? parent.width : 0
        color: Style.border
    }

    component FigureRow: Item {
        // Outer ids used here: qmllint 6.4 calls any id used across a
        // component boundary unqualified (Bound components come with 6.5),
        // hence the disables.
        id: figureRow
        property string label
        property var cells: []
        property var descriptions: []
        property int daysDue
        property int weekdaysDue
        property bool total: false
        readonly property bool hovered: pointer.hovered
        width: body.width // qmllint disable unqualified
        height: Math.round(40 * Style.textScale)
        Accessible.role: Accessible.Row
        Accessible.name: label

        HoverHandler {
            id: pointer
        }
        Rectangle {
            anchors.fill: parent
            color: !figureRow.total && figureRow.hovered ? Style.alpha(Style.muted, 0.5) : "transparent"
        }
        Row {
            height: parent.height
            Repeater {
                model: figureRow.cells
                // Outer ids used here: qmllint 6.4 calls any id used across a
                // component boundary unqualified (Bound components come with
                // 6.5), hence the disables.
                Cell {
                    id: cell
                    required property string modelData
                    required property int index
                    // The cell's formula, "" for the label and plain counts.
                    readonly property string formula: figureRow.descriptions[index] ?? "" // qmllint disable unqualified
                    objectName: "cell" + index
                    width: table.cellWidth(index) // qmllint disable unqualified
                    text: modelData
                    color: table.cellColor(figureRow, index) // qmllint disable unqualified
                    Accessible.role: Accessible.Cell
                    Accessible.name: text
                    Accessible.description: table.cellDescription(figureRow, index) // qmllint disable unqualified
                    font.weight: index === 0 || figureRow.total ? Font.Medium : Font.Normal // qmllint disable unqualified

                    HoverHandler {
                        id: cellHover
                        enabled: cell.formula !== ""
                    }
                    Tooltip {
                        objectName: "formulaTooltip"
                        text: cell.formula
                        inverted: false
                        arrow: true
                        distance: 2
                        delay: 300
                        shown: cellHover.hovered
                    }
                }
            }
        }
    }

    Column {
        id: body
        x: 1
        y: 1
        width: parent.width - 2

        Row {
            objectName: "reportHeader"
            height: table.headerHeight
            Accessible.role: Accessible.Row
            Accessible.name: qsTr("Columns")
            Repeater {
                id: headerCells
                model: table.columns
                // Outer ids used here: qmllint 6.4 calls any id used across a
                // component boundary unqualified (Bound components come with
                // 6.5), hence the disables.
                Cell {
                    required property string modelData
                    required property int index
                    width: table.cellWidth(index) // qmllint disable unqualified
                    text: modelData
                    color: Style.mutedForeground
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                    Accessible.role: Accessible.ColumnHeader
                    Accessible.name: text
                    font.weight: Font.Medium
                }
            }
        }

        Repeater {
            model: table.rows
            // Outer ids used here: qmllint 6.4 calls any id used across a
            // component boundary unqualified (Bound components come with 6.5),
            // hence the disables.
            Column {
                id: monthRow
                required property string monthId
                required property string label
                required property var cells
                required property var descriptions
                required property int daysDue
                required property int weekdaysDue
                width: body.width // qmllint disable unqualified
                Line { height: 1 }
                FigureRow {
                    objectName: "monthRow" + monthRow.monthId
                    label: monthRow.label
                    cells: monthRow.cells
                    descriptions: monthRow.descriptions
                    daysDue: monthRow.daysDue
                    weekdaysDue: monthRow.weekdaysDue
                }
            }
        }

        // The quarters' sums, set apart from the months.
        Repeater {
            model: table.quarterRows
            // Outer ids used here: qmllint 6.4 calls any id used across a
            // component boundary unqualified (Bound components come with 6.5),
            // hence the disables.
            Column {
                id: quarterRow
                required property var modelData
                required property int index
                width: body.width // qmllint disable unqualified
                Line { height: quarterRow.index === 0 ? 2 : 1 }
                FigureRow {
                    objectName: "quarterRow" + quarterRow.modelData.quarterId
                    label: quarterRow.modelData.label
                    cells: quarterRow.modelData.cells
                    descriptions: quarterRow.modelData.descriptions
                    daysDue: quarterRow.modelData.daysDue
                    weekdaysDue: quarterRow.modelData.weekdaysDue
                    total: true
                }
            }
        }

        Line {
            visible: !!table.yearRow
            height: 2
        }
        FigureRow {
            objectName: "yearRow"
            visible: !!table.yearRow
            label: table.yearRow ? table.yearRow.label : ""
            cells: table.yearRow ? table.yearRow.cells : []
            descriptions: table.yearRow ? table.yearRow.descriptions : []
            daysDue: table.yearRow ? table.yearRow.daysDue : 0
            weekdaysDue: table.yearRow ? table.yearRow.weekdaysDue : 0
            total: true
        }
        ReportForecastRow {
            width: parent.width
            labelWidth: table.firstWidth
            forecast: table.forecast
            weekDue: table.weekDue
        }
    }
}
