import QtQuick
import Morvanta

// The small heading over a control of the Settings screen: 14 px, medium
// weight, muted colour.
Text {
    font.pixelSize: Style.fontSm
    font.weight: Font.Medium
    color: Style.mutedForeground
    wrapMode: Text.Wrap
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
