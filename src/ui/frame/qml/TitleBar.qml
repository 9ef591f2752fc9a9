import QtQuick
import Morvanta

// The header drawn in place of the system title bar, in one of two shapes:
// the Windows look's row of tabs joined to the page with the window buttons
// at the right, or the default look's floating bar of navigation pills with
// round window buttons where the desktop puts them (Platform's
// windowButtonsLeft and windowButtonsRight). Where the system draws its own
// window buttons over the window (Style.systemWindowButtons: macOS), the
// default look keeps 80 px free for them at the left and draws none.
// Its height is its natural height; the main layout puts the screen below.
//
// `navigation: false` leaves the navigation out: the header of a screen
// drawn alone (the setup wizard), with its drag area and window buttons and
// the same height.
Item {
    id: titleBar
    objectName: "titleBar"

    property bool navigation: true
    readonly property bool windowsLook: Style.windowsLook
    // The default look's own window buttons, where the system draws none.
    readonly property bool ownButtons: !windowsLook && !Style.systemWindowButtons
    // The label display mode; "icon-text" when the record has none.
    readonly property string mode: Settings.labelDisplay
    readonly property bool maximized: state_.maximized
    readonly property var shownItems: navigation ? navItems : []

    // The navigation items, in order. `tint` names the accent colour of the
    // icon in the Windows look; the default look draws icons in the text
    // colour. `iconOnly` items show their icon alone, in a narrower frame,
    // whatever the label
    // display (their caption is the tooltip and the accessible name). Where
    // the others show captions, an icon-only item is left out unless there
    // is room for it beside them: the captions keep theirs first.
    readonly property var navItems: [
        { name: "Today", path: "/", caption: qsTr("Today"), icon: "calendar", tint: "blue" },
        { name: "History", path: "/history", caption: qsTr("History"), icon: "history", tint: "green" },
        { name: "Reports", path: "/reports", caption: qsTr("Reports"), icon: "chart", tint: "purple" },
        { name: "Labels", path: "/labels", caption: qsTr("Labels"), icon: "tags", tint: "orange" },
        { name: "Settings", path: "/settings", caption: qsTr("Settings"), icon: "settings", tint: "slate" },
        { name: "Search", path: "/search", caption: qsTr("Search"), icon: "search", tint: "teal", iconOnly: true }
    ]

    implicitHeight: shape.item ? (shape.item as Item).implicitHeight : 0

    TitleBarState {
        id: state_
        windowsLook: titleBar.windowsLook
        windowButtons: titleBar.ownButtons
    }

    Loader {
        id: shape
        anchors.fill: parent
        sourceComponent: titleBar.windowsLook ? windowsShape : defaultShape
    }

    // Windows look: tabs on a grey row with a bottom border, window buttons
    // at the right.
    Component {
        id: windowsShape

        // Outer ids used here: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5), hence the
        // disables.
        Rectangle {
            id: row
            objectName: "windowsTitleBar"
            color: Style.grey200
            // As high as a tab (NavItemTab's frame around its caption
            // line), with or without tabs in it.
            implicitHeight: 6 + 1 + 8 + Math.round(20 * Style.textScale) + 8 + 1

            // The bottom border under the whole row; the active tab covers
            // it where it stands.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Style.grey300
            }

            // Everything left of the window buttons moves the window: the
            // 12 px strip, the row itself and the room beside the tabs.
            DragArea {
                objectName: "titleBarDragArea"
                anchors.left: parent.left
                anchors.right: buttons.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
            }

            Row {
                id: tabs
                objectName: "navigation"
                x: 12
                anchors.bottom: parent.bottom
                Repeater {
                    model: titleBar.shownItems // qmllint disable unqualified
                    // Outer ids used here: qmllint 6.4 calls any id used across
                    // a component boundary unqualified (Bound components come
                    // with 6.5), hence the disables.
                    NavItemTab {
                        required property var modelData
                        visible: !modelData.iconOnly || row.iconOnlyFit // qmllint disable unqualified
                        compact: modelData.iconOnly === true
                        objectName: "nav" + modelData.name
                        path: modelData.path
                        caption: modelData.caption
                        iconName: modelData.icon
                        iconColor: Style[modelData.tint]
                        mode: row.fits && !modelData.iconOnly ? titleBar.mode : "icon" // qmllint disable unqualified
                    }
                }
            }

            // The tabs as wide as the chosen label display makes them: when
            // they would run under the window buttons (a large system font
            // in a narrow window), they show their icons alone, with the
            // caption as a tooltip.
            readonly property bool fits: tabs.x + measure.wanted + Style.space2 <= buttons.x
            readonly property bool iconOnlyFit: tabs.x + (fits ? measure.wanted : measure.icons) + measure.extra
                                                + Style.space2 <= buttons.x
            // Measured with captions alone, each in a tab's frame
            // (NavItemTab's 1 + 16 on either side): a hidden copy of whole
            // tabs made a good part of the header at start-up.
            Item {
                id: measure
                visible: false
                // The items with captions, the same as icons (a 16 px icon
                // in NavItemTab's frame), and apart the icon-only ones.
                readonly property real icons: {
                    let count = 0
                    for (let i = 0; i < tabMeasures.count; ++i)
                        if (tabMeasures.itemAt(i) && !tabMeasures.itemAt(i).modelData.iconOnly)
                            ++count
                    return count * (1 + 16 + 16 + 16 + 1)
                }
                readonly property real wanted: {
                    let total = 0
                    for (let i = 0; i < tabMeasures.count; ++i) {
                        const item = tabMeasures.itemAt(i)
                        if (item && !item.modelData.iconOnly)
                            total += item.implicitWidth
                    }
                    return total
                }
                readonly property real extra: {
                    let total = 0
                    for (let i = 0; i < tabMeasures.count; ++i) {
                        const item = tabMeasures.itemAt(i)
                        if (item && item.modelData.iconOnly)
                            total += item.implicitWidth
                    }
                    return total
                }
                Repeater {
                    id: tabMeasures
                    model: titleBar.shownItems // qmllint disable unqualified
                    Item {
                        required property var modelData
                        objectName: "measure" + modelData.name
                        readonly property int sidePadding: modelData.iconOnly ? 8 : 16
                        implicitWidth: 1 + sidePadding + Math.ceil(tabCaption.implicitWidth) + sidePadding + 1
                        IconCaption {
                            id: tabCaption
                            icon: parent.modelData.icon
                            text: parent.modelData.caption
                            mode: parent.modelData.iconOnly ? "icon" : titleBar.mode // qmllint disable unqualified
                            gap: 6
                            iconSize: 16
                            font.pixelSize: Style.fontSm
                        }
                    }
                }
            }

            WindowButtons {
                id: buttons
                objectName: "windowButtons"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 1
                buttons: ["minimize", "maximize", "close"]
                maximized: titleBar.maximized // qmllint disable unqualified
            }
        }
    }

    // Default look: on the page background, a floating translucent bar
    // holding the pills, beside the window buttons.
    Component {
        id: defaultShape

        // Outer ids used here: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5), hence the
        // disables.
        Rectangle {
            id: row
            objectName: "defaultTitleBar"
            color: Style.background
            // As high as the bar (its frame around a pill, NavItemPill's
            // frame around its caption line), with or without the bar.
            implicitHeight: 4 + 1 + 4 + 1 + 4 + Math.round(20 * Style.textScale) + 4 + 1 + 4 + 1 + 4

            DragArea {
                objectName: "titleBarDragArea"
                anchors.fill: parent
            }

            // The window buttons the desktop puts at the left, then the bar;
            // those it puts at the right stand at the right edge. As far
            // from the side as from the top.
            WindowButtons {
                id: leftButtons
                objectName: "windowButtonsLeft"
                x: Style.space2
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                buttons: titleBar.ownButtons ? Platform.windowButtonsLeft : [] // qmllint disable unqualified
                maximized: titleBar.maximized // qmllint disable unqualified
                round: true
            }

            SoftShadow {
                anchors.fill: bar
                radius: bar.radius
                visible: bar.visible
            }
            // The page behind the bar is a flat colour, so the translucent
            // fill shows what a blur of it would.
            Rectangle {
                id: bar
                objectName: "navigation"
                visible: titleBar.navigation // qmllint disable unqualified
                x: Style.systemWindowButtons ? 80
                   : leftButtons.width > 0 ? leftButtons.x + leftButtons.width + Style.space3 : Style.space3
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 1 + 4 + pills.implicitWidth + 4 + 1
                implicitHeight: 1 + 4 + pills.implicitHeight + 4 + 1
                width: implicitWidth
                height: implicitHeight
                radius: Math.min(Style.radiusXl, height / 2)
                color: Style.alpha(Style.grey200, 0.6)
                border.width: 1
                border.color: Style.alpha(Style.grey300, 0.4)

                Row {
                    id: pills
                    x: 5
                    y: 5
                    spacing: Style.space1
                    Repeater {
                        model: titleBar.shownItems // qmllint disable unqualified
                        // Outer ids used here: qmllint 6.4 calls any id used
                        // across a component boundary unqualified (Bound
                        // components come with 6.5), hence the disables.
                        NavItemPill {
                            required property var modelData
                            visible: !modelData.iconOnly || row.iconOnlyFit // qmllint disable unqualified
                            compact: modelData.iconOnly === true
                            objectName: "nav" + modelData.name
                            path: modelData.path
                            caption: modelData.caption
                            iconName: modelData.icon
                            mode: row.fits && !modelData.iconOnly ? titleBar.mode : "icon" // qmllint disable unqualified
                        }
                    }
                }
            }

            WindowButtons {
                id: rightButtons
                objectName: "windowButtonsRight"
                anchors.right: parent.right
                anchors.rightMargin: Style.space2
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                buttons: titleBar.ownButtons ? Platform.windowButtonsRight : [] // qmllint disable unqualified
                maximized: titleBar.maximized // qmllint disable unqualified
                round: true
            }

            // The bar as wide as the chosen label display makes it: when
            // that does not fit between the left margin and the window
            // buttons at the right (a large system font in a narrow window),
            // the pills show their icons alone, with the caption as a
            // tooltip.
            readonly property real roomEnd: rightButtons.width > 0 ? rightButtons.x : width
            readonly property bool fits: bar.x + 1 + 4 + measure.wanted + 4 + 1 + Style.space2 <= roomEnd
            readonly property bool iconOnlyFit: bar.x + 1 + 4 + (fits ? measure.wanted : measure.icons) + measure.extra
                                                + 4 + 1 + Style.space2 <= roomEnd
            // Measured with captions alone, each in a pill's frame
            // (NavItemPill's border and side padding): a hidden copy of whole
            // pills made a good part of the header at start-up.
            Item {
                id: measure
                visible: false
                // The items with captions, the same as icons (a 16 px icon
                // in NavItemPill's frame), and apart the icon-only ones with
                // the spacing before each.
                readonly property real icons: {
                    let count = 0
                    for (let i = 0; i < pillMeasures.count; ++i)
                        if (pillMeasures.itemAt(i) && !pillMeasures.itemAt(i).modelData.iconOnly)
                            ++count
                    return count * (1 + 12 + 16 + 12 + 1) + Math.max(0, count - 1) * pills.spacing
                }
                readonly property real wanted: {
                    let total = 0
                    let count = 0
                    for (let i = 0; i < pillMeasures.count; ++i) {
                        const item = pillMeasures.itemAt(i)
                        if (item && !item.modelData.iconOnly) {
                            total += item.implicitWidth
                            ++count
                        }
                    }
                    return total + Math.max(0, count - 1) * pills.spacing
                }
                readonly property real extra: {
                    let total = 0
                    for (let i = 0; i < pillMeasures.count; ++i) {
                        const item = pillMeasures.itemAt(i)
                        if (item && item.modelData.iconOnly)
                            total += pills.spacing + item.implicitWidth
                    }
                    return total
                }
                Repeater {
                    id: pillMeasures
                    model: titleBar.shownItems // qmllint disable unqualified
                    Item {
                        required property var modelData
                        readonly property int sidePadding: modelData.iconOnly ? 10 : titleBar.mode === "text" ? 16 : 12 // qmllint disable unqualified
                        objectName: "measure" + modelData.name
                        implicitWidth: 1 + sidePadding + Math.ceil(pillCaption.implicitWidth) + sidePadding + 1
                        IconCaption {
                            id: pillCaption
                            icon: parent.modelData.icon
                            text: parent.modelData.caption
                            mode: parent.modelData.iconOnly ? "icon" : titleBar.mode // qmllint disable unqualified
                            gap: 6
                            iconSize: 16
                            font.pixelSize: Style.fontSm
                            font.weight: Font.Medium
                        }
                    }
                }
            }
        }
    }
}
