import QtQuick
import QtQuick.Templates as T
import Morvanta

// The year menu of Reports: a button showing the shown year and a downward
// chevron; it opens a list of the years, aligned to the button's right
// edge just below it. Choosing a year reports it and closes the list.
// Opened from the keyboard, the shown year takes the focus; Up and Down
// (Home and End) go through the years, Enter or Space chooses, Escape
// closes and gives the focus back to the button.
//
//   YearMenu { years: report.years; year: report.shownYear
//              onChosen: year => report.selectedYear = year }
Item {
    id: menu
    objectName: "yearMenu"

    property var years: []
    property string year
    readonly property bool menuOpen: panel.visible
    readonly property alias panel: panel

    signal chosen(string year)

    function openMenu() {
        panel.open();
    }

    // Focuses the year at `index` (kept within the list).
    function focusYear(index) {
        const item = yearRepeater.itemAt(Math.max(0, Math.min(yearRepeater.count - 1, index)));
        if (item)
            item.forceActiveFocus(Qt.TabFocusReason);
    }

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    onVisibleChanged: if (!visible) panel.close()

    Button {
        id: button
        objectName: "yearButton"
        variant: "outline"
        size: "sm"
        text: menu.year
        icon.name: "chevron-down"
        iconTrailing: true
        labelMode: "icon-text"
        Accessible.name: qsTr("Year %1").arg(menu.year)
        onClicked: panel.visible ? panel.close() : panel.open()
    }

    Popover {
        id: panel
        objectName: "yearPanel"
        x: menu.width - width
        y: menu.height + 4
        padding: Style.space1
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        onOpened: if (openerRing) menu.focusYear(menu.years.indexOf(menu.year))

        contentItem: Column {
            Accessible.role: Accessible.PopupMenu
            Accessible.name: qsTr("Years")

            Repeater {
                id: yearRepeater
                // The year items are made on the first opening, and kept.
                model: panel.openedOnce ? menu.years : []

                // Outer ids used here: qmllint 6.4 calls any id used across a
                // component boundary unqualified (Bound components come with
                // 6.5), hence the disables.
                T.ItemDelegate {
                    id: item
                    required property string modelData
                    required property int index
                    objectName: "yearItem" + modelData
                    width: Math.max(96, implicitWidth)
                    implicitWidth: Math.ceil(label.implicitWidth) + leftPadding + rightPadding
                    implicitHeight: Math.round(32 * Style.textScale)
                    leftPadding: Style.space2
                    rightPadding: Style.space8
                    hoverEnabled: true
                    text: modelData
                    font.pixelSize: Style.fontSm
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: text
                    Accessible.checkable: true
                    Accessible.checked: modelData === menu.year // qmllint disable unqualified
                    Keys.onUpPressed: menu.focusYear(index - 1) // qmllint disable unqualified
                    Keys.onDownPressed: menu.focusYear(index + 1) // qmllint disable unqualified
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
                            event.accepted = true;
                            menu.focusYear(event.key === Qt.Key_Home ? 0 : yearRepeater.count - 1); // qmllint disable unqualified
                        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            event.accepted = true;
                            item.choose();
                        }
                    }
                    function choose() {
                        panel.close(); // qmllint disable unqualified
                        menu.chosen(item.modelData); // qmllint disable unqualified
                    }

                    contentItem: Text {
                        id: label
                        text: item.text
                        font: item.font
                        color: item.hovered || item.visualFocus ? Style.accentForeground : Style.popoverForeground
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: Style.radiusPlain
                        color: item.hovered || item.visualFocus ? Style.accent : "transparent"
                    }
                    Icon {
                        anchors.right: parent.right
                        anchors.rightMargin: Style.space2
                        anchors.verticalCenter: parent.verticalCenter
                        visible: item.modelData === menu.year // qmllint disable unqualified
                        name: "check"
                        size: 16
                        color: Style.popoverForeground
                    }
                    onClicked: choose()
                }
            }
        }
    }
}
