import QtQuick

// A row of the Questions section (see ItemRow): `question` with `id` and
// `title`; updateQuestion(id, changes, done) and deleteQuestion(id) write.
ItemRow {
    property var question: ({})
    property var updateQuestion: null
    property var deleteQuestion: null

    objectName: "questionItem"
    listKey: "questions"
    entry: question
    updateItem: updateQuestion
    deleteItem: deleteQuestion
}
