import QtQuick

// A small, soft shadow around a rounded shape of this item's size: three
// faint rings just outside the shape, the outer two a pixel lower. Only
// the outside is painted, so a translucent shape does not show the shadow
// through itself. Plain rectangles: no shader effects needed.
Item {
    id: shadow

    property real radius: 0

    Repeater {
        // spread, drop and opacity of each ring
        model: [[1, 0, 0.06], [2, 1, 0.04], [3, 1, 0.02]]
        // Outer ids used here: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5), hence the
        // disables.
        Rectangle {
            required property var modelData
            x: -modelData[0]
            y: -modelData[0] + modelData[1]
            width: shadow.width + 2 * modelData[0] // qmllint disable unqualified
            height: shadow.height + 2 * modelData[0] // qmllint disable unqualified
            radius: shadow.radius + modelData[0] // qmllint disable unqualified
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, modelData[2])
        }
    }
}
