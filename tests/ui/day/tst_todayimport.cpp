// Import from previous day as the Today screen's editor does it: the real
// DayEditor QML on the real store, with the question dialog replaced by its
// test double so that the exact question (title, message, kind) and both
// answers can be checked against the record files.

#include "host/CommandRouter.h"
#include "host/FakeColorScheme.h"
#include "host/FakeDialogs.h"
#include "host/FakeOsInfo.h"
#include "host/FakeUrlOpener.h"
#include "host/Platform.h"
#include "host/WindowShell.h"
#include "support/JsonCompare.h"
#include "support/TempStore.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/EngineServices.h"
#include "ui/frame/StoreClient.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(MorvantaPlugin)

using namespace morvanta;
using morvanta::testing::TempStore;

namespace {

const char *const previousDay = R"({
  "blockers": [{"id": "b-1", "title": "Waiting for access"}],
  "dayType": "sick",
  "inOffice": true,
  "notes": "Carried over\nsecond line",
  "questions": [],
  "tasks": [{"completed": true, "id": "t-1", "labels": ["gone"], "ticket": "ABC-1", "title": "Finish slides"}]
})";

const char *const shownDay = R"({
  "blockers": [],
  "inOffice": false,
  "notes": "Own notes of the day",
  "questions": [{"id": "q-1", "title": "Who owns the budget?"}],
  "tasks": []
})";

// The world around one editor: temporary store, the real command table and
// UI objects, the platform services as doubles, and an engine that knows
// them.
struct World {
    TempStore store;
    FakeQuestionDialog questions;
    FakeFolderChooser folders;
    FakeUrlOpener urls;
    FakeOsInfo os{QStringLiteral("linux")};
    FakeColorScheme scheme;
    CommandRouter commands;
    Platform platform{{questions, folders, urls, os, scheme}};
    WindowShell shell{nullptr};
    AppContext context{commands, scheme};
    QQmlEngine engine;

    World()
    {
        store.configure();
        provideServices(engine, {&context, &platform, &shell});
        engine.addImportPath(QStringLiteral("qrc:/"));
        context.start();
    }

    std::filesystem::path dayFile(const char *id) const { return store.database() / "days" / (std::string(id) + ".json"); }
    void putDay(const char *id, const char *text) const { TempStore::writeFile(dayFile(id), text); }
    std::string dayBytes(const char *id) const { return TempStore::readFile(dayFile(id)); }

    bool idle() { return context.client().pendingCount() == 0; }

    // A Today editor for `dateId`, once it shows the day.
    std::unique_ptr<QObject> editor(const char *dateId)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Morvanta\nDayEditor { width: 800 }", QUrl());
        std::unique_ptr<QObject> made(component.createWithInitialProperties(
            {{"dateId", QString::fromLatin1(dateId)}, {"todayActions", true}}));
        if (!made)
            qWarning() << component.errors();
        return made;
    }
};

QString notesBoxText(QObject *editor)
{
    QObject *box = editor->findChild<QObject *>(QStringLiteral("notesBox"));
    return box ? box->property("text").toString() : QStringLiteral("<no notes box>");
}

void pressImport(QObject *editor)
{
    QObject *button = editor->findChild<QObject *>(QStringLiteral("importButton"));
    QVERIFY(button);
    QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
}

} // namespace

class TstTodayImport : public QObject {
    Q_OBJECT
private slots:
    void asksTheWarningQuestionAndNoKeepsTheDay();
    void yesReplacesTheDayAndRefillsTheNotes();
    void yesWithoutPreviousDayChangesNothing();
};

void TstTodayImport::asksTheWarningQuestionAndNoKeepsTheDay()
{
    World world;
    world.putDay("2025-03-13", previousDay);
    world.putDay("2025-03-14", shownDay);
    auto editor = world.editor("2025-03-14");
    QVERIFY(editor);
    QTRY_VERIFY(editor->property("ready").toBool());
    QTRY_VERIFY(world.idle());

    pressImport(editor.get());
    QCOMPARE(world.questions.asked().size(), qsizetype(1));
    const FakeQuestionDialog::Question &question = world.questions.asked().first();
    QCOMPARE(question.title, QStringLiteral("Import from previous day"));
    QCOMPARE(question.message,
             QStringLiteral("Importing will overwrite the current day's record with data from the previous day. "
                            "Continue?"));
    QVERIFY(question.kind == QuestionDialog::Kind::Warning);
    // Nothing happens before the answer.
    QVERIFY(world.idle());

    QVERIFY(world.questions.answer(false));
    QTest::qWait(20);
    QVERIFY(world.idle());
    QCOMPARE(world.dayBytes("2025-03-14"), std::string(shownDay));
    QCOMPARE(notesBoxText(editor.get()), QStringLiteral("Own notes of the day"));
}

void TstTodayImport::yesReplacesTheDayAndRefillsTheNotes()
{
    World world;
    world.putDay("2025-03-10", previousDay);
    world.putDay("2025-03-14", shownDay);
    auto editor = world.editor("2025-03-14");
    QVERIFY(editor);
    QTRY_VERIFY(editor->property("ready").toBool());
    QTRY_VERIFY(world.idle());
    QCOMPARE(notesBoxText(editor.get()), QStringLiteral("Own notes of the day"));

    pressImport(editor.get());
    QVERIFY(world.questions.answer(true));
    QTRY_COMPARE(notesBoxText(editor.get()), QStringLiteral("Carried over\nsecond line"));
    QTRY_VERIFY(world.idle());

    const Json stored = Json::parse(world.dayBytes("2025-03-14"));
    QCOMPARE_JSON(stored.at("notes"), Json("Carried over\nsecond line"));
    QCOMPARE_JSON(stored.at("dayType"), Json("sick"));
    QCOMPARE_JSON(stored.at("inOffice"), Json(true));
    QCOMPARE_JSON(stored.at("questions"), Json::array());
    QCOMPARE(stored.at("tasks").size(), std::size_t(1));
    QCOMPARE_JSON(stored.at("tasks")[0].at("title"), Json("Finish slides"));
    QCOMPARE_JSON(stored.at("tasks")[0].at("labels"), Json::parse(R"(["gone"])"));
    QVERIFY(stored.at("tasks")[0].at("id") != Json("t-1"));
    QCOMPARE_JSON(stored.at("blockers")[0].at("title"), Json("Waiting for access"));
    QVERIFY(!stored.contains("id"));
    // The previous day is left as it was.
    QCOMPARE(world.dayBytes("2025-03-10"), std::string(previousDay));
}

void TstTodayImport::yesWithoutPreviousDayChangesNothing()
{
    World world;
    world.putDay("2025-03-14", shownDay);
    // The only day recorded: there is no other day to copy.
    auto editor = world.editor("2025-03-14");
    QVERIFY(editor);
    QTRY_VERIFY(editor->property("ready").toBool());
    QTRY_VERIFY(world.idle());

    pressImport(editor.get());
    QVERIFY(world.questions.answer(true));
    QTest::qWait(50);
    QTRY_VERIFY(world.idle());
    QCOMPARE(world.dayBytes("2025-03-14"), std::string(shownDay));
    QCOMPARE(notesBoxText(editor.get()), QStringLiteral("Own notes of the day"));
}

QTEST_MAIN(TstTodayImport)
#include "tst_todayimport.moc"
