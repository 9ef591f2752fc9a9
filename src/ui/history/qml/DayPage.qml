import QtQuick
import Morvanta

// The page of one recorded day ("/history/<Date id>"): a way back to
// History, "Delete Day", and the day editor without Today's actions.
// Opening the page of a day without a record stores its new record (the
// editor's day access does that). Nothing is drawn while the settings guard
// reads the settings record.
Item {
    id: page
    objectName: "dayPage"

    // The Date id of the route (Router.dateId). It is kept while the route
    // changes to another screen, so that the editor does not let go of its
    // day while this page is on its way out.
    property string dateId
    readonly property alias editor: editor_
    readonly property alias deletion: deletion_

    // Cleared when the page goes: an answer that comes later is dropped.
    readonly property var lifetime: ({ alive: true })

    // Asks first; on Yes the day is deleted and History replaces this page.
    function confirmDelete() {
        const action = deletion_;
        const id = page.dateId;
        const life = lifetime;
        Platform.askQuestion(qsTr("Delete day"),
                             qsTr("Are you sure you want to delete this day?"),
                             "warning", yes => {
                                 if (yes && life.alive)
                                     action.run(id);
                             });
    }

    Component.onDestruction: lifetime.alive = false

    implicitHeight: guard.loading ? 0 : editor_.y + editor_.implicitHeight

    function followRoute() {
        if (Router.routeName === "day")
            page.dateId = Router.dateId;
    }

    Component.onCompleted: followRoute()

    Connections {
        target: Router
        function onPathChanged() {
            page.followRoute();
        }
    }

    SettingsGuard {
        id: guard
    }

    DeleteDayAction {
        id: deletion_
    }

    Item {
        id: bar
        objectName: "dayPageBar"
        x: 16
        y: 16
        width: parent.width - 2 * 16
        height: Math.round(32 * Style.textScale)
        visible: !guard.loading

        Button {
            objectName: "backButton"
            variant: "ghost"
            size: "sm"
            icon.name: "arrow-left"
            text: qsTr("Back to History")
            labelMode: "icon-text"
            onClicked: Router.navigate("/history")
        }

        Button {
            objectName: "deleteDayButton"
            anchors.right: parent.right
            variant: "ghost"
            size: "sm"
            icon.name: "trash"
            text: qsTr("Delete Day")
            textColor: Style.destructive
            labelMode: "icon-text"
            enabled: !deletion_.busy
            onClicked: page.confirmDelete()
        }
    }

    // A day planned ahead: its plan can be changed or removed (the page
    // goes back to History once it is).
    PlanForm {
        id: planForm
        x: 16
        y: bar.y + bar.height + 16
        width: Math.min(parent.width - 2 * 16, 400)
        visible: !guard.loading && editor_.day.planned
        dateId: page.dateId
    }
    Connections {
        target: planForm.plans
        function onPlanRemoved(dateId) {
            if (dateId === page.dateId)
                Router.replace("/history");
        }
    }

    // The editor keeps its own 16 px around it.
    DayEditor {
        id: editor_
        y: planForm.visible ? planForm.y + planForm.height : bar.y + bar.height
        width: parent.width
        visible: !guard.loading
        dateId: page.dateId
    }
}
