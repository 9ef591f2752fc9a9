import QtQuick
import Morvanta

// The setup wizard at "/setup-wizard", drawn alone without the header: a
// welcome, the choice of the database folder, the issue trackers and the
// theme. Each step stores what it takes at once; "Finish Setup" writes the
// label display mode "icon-text" into the stored record (when there is
// one) and leaves for "/", replacing the wizard's history entry.
//
// Each step is centred across and down and the page fills at least the
// window's height; a step taller than the window scrolls.
Flickable {
    id: wizard
    objectName: "setupWizard"

    // "welcome", "database", "trackers" or "theme"; "welcome" whenever the
    // wizard is shown.
    property string step: "welcome"
    readonly property Item stepItem: stepLoader.item as Item
    readonly property real margin: Style.space4
    readonly property real columnWidth: Math.min(448, width - 2 * margin)

    function finish() {
        writer.writeKey("labelDisplay", "icon-text", () => Router.replace("/"));
    }

    clip: true
    contentWidth: width
    contentHeight: Math.max(height, stepLoader.height + 2 * margin)
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Setup")

    SettingsWriter {
        id: writer
    }

    Rectangle {
        width: wizard.contentWidth
        height: wizard.contentHeight
        color: Style.background
    }

    Loader {
        id: stepLoader
        objectName: "wizardStep"
        width: wizard.columnWidth
        x: Math.round((wizard.width - width) / 2)
        y: Math.round(Math.max(wizard.margin, (wizard.height - height) / 2))
        // A step is made afresh each time it is shown: the folder step
        // starts empty again, the tracker list is listed again.
        sourceComponent: ({
            "welcome": welcomeStep,
            "database": databaseStep,
            "trackers": trackersStep,
            "theme": themeStep
        })[wizard.step] ?? null

        // The step that replaces another takes the keyboard focus on its
        // first control, which would otherwise go with the old step.
        property bool changed: false
        onLoaded: {
            if (!changed) {
                changed = true;
                return;
            }
            const first = item.nextItemInFocusChain(true);
            for (let at = first; at; at = at.parent) {
                if (at === item) {
                    first.forceActiveFocus(Qt.TabFocusReason);
                    return;
                }
            }
        }
    }

    Component {
        id: welcomeStep

        // Outer ids used here: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5), hence the
        // disables.
        Column {
            objectName: "welcomeStep"
            spacing: Style.space6

            Image {
                objectName: "wizardLogo"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                sourceSize.width: 160
                sourceSize.height: 160
                source: "qrc:/assets/logo-color.png"
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTr("Morvanta")
            }
            Text {
                objectName: "welcomeTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Welcome to Morvanta")
                font.pixelSize: Style.font3xl
                font.bold: true
                color: Style.foreground
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Your personal time tracking and day planning companion. Let's get you set up in just a moment.")
                font.pixelSize: Style.fontBase
                lineHeight: 1.5
                color: Style.mutedForeground
                wrapMode: Text.Wrap
            }
            Button {
                objectName: "getStartedButton"
                anchors.horizontalCenter: parent.horizontalCenter
                size: "lg"
                text: qsTr("Get Started")
                onClicked: wizard.step = "database" // qmllint disable unqualified
            }
        }
    }

    Component {
        id: databaseStep

        // Outer ids used here: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5), hence the
        // disables.
        DatabaseLocation {
            objectName: "databaseStep"
            onSaveSucceeded: wizard.step = "trackers" // qmllint disable unqualified
        }
    }

    Component {
        id: trackersStep

        // Outer ids used here: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5), hence the
        // disables.
        Column {
            objectName: "trackersStep"
            spacing: Style.space6

            UseTrackers {
                id: stepTrackers
            }
            TrackersSection {
                width: parent.width
                trackerList: stepTrackers
            }
            Row {
                width: parent.width
                spacing: Style.space2

                Button {
                    id: trackersBack
                    objectName: "trackersBackButton"
                    anchors.verticalCenter: parent.verticalCenter
                    variant: "outline"
                    text: qsTr("Back")
                    onClicked: wizard.step = "database" // qmllint disable unqualified
                }
                Button {
                    objectName: "trackersNextButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - trackersBack.width - parent.spacing
                    size: "lg"
                    text: qsTr("Next")
                    onClicked: wizard.step = "theme" // qmllint disable unqualified
                }
            }
        }
    }

    Component {
        id: themeStep

        // Outer ids used here: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5), hence the
        // disables.
        Column {
            objectName: "themeStep"
            spacing: Style.space6

            Text {
                objectName: "themeHeading"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Choose your theme")
                font.pixelSize: Style.fontXl
                font.weight: Font.DemiBold
                color: Style.foreground
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            ThemeToggle {
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Row {
                width: parent.width
                spacing: Style.space2

                Button {
                    id: themeBack
                    objectName: "themeBackButton"
                    anchors.verticalCenter: parent.verticalCenter
                    variant: "outline"
                    text: qsTr("Back")
                    onClicked: wizard.step = "trackers" // qmllint disable unqualified
                }
                Button {
                    objectName: "finishSetupButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - themeBack.width - parent.spacing
                    size: "lg"
                    text: qsTr("Finish Setup")
                    onClicked: wizard.finish() // qmllint disable unqualified
                }
            }
        }
    }
}
