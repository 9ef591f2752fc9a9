import QtQuick
import QtQuick.Templates as T
import Morvanta

// The plan form in a floating panel, for a screen that offers planning of
// any date (a calendar's day): openFor(dateId) opens it with the keyboard
// focus on the form's first choice; Escape or a press outside closes it, and
// so does a plan written or removed (the focus goes back to the control that
// opened it).
//
//   PlanPopup { id: planPopup; x: ...; y: ... }
//   onPlanRequested: dateId => planPopup.openFor(dateId)
Popover {
    id: popup
    objectName: "planPopup"

    readonly property alias form: form_

    function openFor(dateId) {
        popup.open();
        form_.open(dateId);
    }

    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    width: 360

    contentItem: PlanForm {
        id: form_
        onPlansWritten: popup.close()
    }

    Connections {
        target: form_.plans
        function onPlanRemoved() {
            popup.close();
        }
    }
}
