#include "host/CommandRouter.h"
#include "host/FakeDialogs.h"
#include "support/JsonCompare.h"
#include "support/TempStore.h"
#include "ui/frame/ExitGuard.h"
#include "ui/frame/StoreClient.h"
#include "ui/frame/UnsavedWrites.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <filesystem>

using namespace morvanta;
using morvanta::testing::TempStore;

namespace {

// A field that writes its text when it loses focus, as the notes box does.
class NotesField : public QQuickItem {
public:
    NotesField(UnsavedWrites &writes, QQuickItem *parent) : QQuickItem(parent), m_writes(writes)
    {
        setFlag(ItemIsFocusScope, false);
        setActiveFocusOnTab(true);
    }
    QString text;

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        m_writes.dbSet("days", "2025-03-14", Json{{"notes", text.toStdString()}}, this, {});
        QQuickItem::focusOutEvent(event);
    }

private:
    UnsavedWrites &m_writes;
};

} // namespace

// Ending the program: the focused field commits, the store finishes, a
// person is asked before unsaved changes are dropped, a signal is not.
class TestExitGuard : public QObject {
    Q_OBJECT
private slots:
    void closingCommitsTheFocusedFieldAndWaitsForTheStore_data();
    void closingCommitsTheFocusedFieldAndWaitsForTheStore();
    void unsavedChangesAreNamedBeforeQuitting();
    void closingHidesTheWindowWhileKeptRunning_data();
    void closingHidesTheWindowWhileKeptRunning();
};

void TestExitGuard::closingCommitsTheFocusedFieldAndWaitsForTheStore_data()
{
    QTest::addColumn<bool>("bySignal");
    QTest::newRow("window closed") << false;
    QTest::newRow("SIGTERM") << true;
}

void TestExitGuard::closingCommitsTheFocusedFieldAndWaitsForTheStore()
{
    QFETCH(bool, bySignal);
    TempStore store;
    store.configure();
    CommandRouter router;
    StoreClient client(router);
    UnsavedWrites writes(client);
    FakeQuestionDialog questions;
    QQuickWindow window;
    window.resize(200, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *field = new NotesField(writes, window.contentItem());
    field->forceActiveFocus();
    QVERIFY(field->hasActiveFocus());
    field->text = QStringLiteral("typed, never left");
    // A long listing queued before: the write waits behind it.
    for (int i = 0; i < 50; ++i)
        client.dbList("days", nullptr, {});

    ExitGuard guard(window, client, writes, questions);
    int loopEnds = 0;
    guard.setEndLoop([&] { ++loopEnds; });
    QSignalSpy leaving(&guard, &ExitGuard::leaving);
    if (bySignal) {
        guard.quitBySignal(SIGTERM);
    } else {
        QCloseEvent close;
        QCoreApplication::sendEvent(&window, &close);
        QVERIFY(!close.isAccepted()); // the window waits for the store
    }
    QVERIFY(!field->hasActiveFocus());
    QVERIFY(client.pendingCount() > 0);
    QVERIFY(leaving.wait(5000));
    QCOMPARE(client.pendingCount(), 0);
    QCOMPARE_JSON(Json::parse(TempStore::readFile(store.database() / "days" / "2025-03-14.json")),
             Json::parse(R"({"notes": "typed, never left"})"));
    QVERIFY(questions.asked().isEmpty());
    QVERIFY(!window.isVisible());
    QCOMPARE(loopEnds, 1);
}

void TestExitGuard::unsavedChangesAreNamedBeforeQuitting()
{
    TempStore store;
    store.configure();
    CommandRouter router;
    StoreClient client(router);
    UnsavedWrites writes(client);
    writes.setRetryInterval(60 * 60 * 1000);
    FakeQuestionDialog questions;
    QQuickWindow window;
    window.resize(200, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ExitGuard guard(window, client, writes, questions);
    int loopEnds = 0;
    guard.setEndLoop([&] { ++loopEnds; });
    QSignalSpy leaving(&guard, &ExitGuard::leaving);

    // The folder is gone: the day cannot be written.
    std::filesystem::create_directories(store.database());
    std::filesystem::rename(store.database(), store.root() / "away");
    TempStore::writeFile(store.database(), "not a folder");
    writes.dbSet("days", "2025-03-14", Json{{"notes", "x"}}, nullptr, {});

    window.close();
    QTRY_COMPARE(questions.pendingCount(), 1);
    QCOMPARE(questions.asked().last().title, QString("Quit Morvanta"));
    QVERIFY2(questions.asked().last().message.contains("• Save the day 2025-03-14"),
             qPrintable(questions.asked().last().message));
    QVERIFY(questions.asked().last().kind == QuestionDialog::Kind::Warning);

    // No: the program goes on, the window stays.
    QVERIFY(questions.answer(false));
    QTest::qWait(50);
    QCOMPARE(leaving.count(), 0);
    QCOMPARE(loopEnds, 0);
    QVERIFY(window.isVisible());
    QVERIFY(!guard.isQuitting());

    // Asked again on the next close; Yes ends it.
    window.close();
    QTRY_COMPARE(questions.pendingCount(), 1);
    QVERIFY(questions.answer(true));
    QTRY_COMPARE(leaving.count(), 1);
    QCOMPARE(loopEnds, 1);

    // A signal cannot be answered: nothing is asked.
    ExitGuard bySignal(window, client, writes, questions);
    bySignal.setEndLoop([&] { ++loopEnds; });
    QSignalSpy signalLeaving(&bySignal, &ExitGuard::leaving);
    // ... and the loss goes to the log.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Ending with changes that could not be saved: "
                                                           "Save the day 2025-03-14$"));
    bySignal.quitBySignal(SIGTERM);
    QVERIFY(signalLeaving.wait(2000));
    QCOMPARE(questions.asked().size(), 2);
}


void TestExitGuard::closingHidesTheWindowWhileKeptRunning_data()
{
    QTest::addColumn<bool>("keepRunning");
    QTest::newRow("kept running: hidden") << true;
    QTest::newRow("not kept running: ends") << false;
}

void TestExitGuard::closingHidesTheWindowWhileKeptRunning()
{
    QFETCH(bool, keepRunning);
    TempStore store;
    store.configure();
    CommandRouter router;
    StoreClient client(router);
    UnsavedWrites writes(client);
    writes.setRetryInterval(60 * 60 * 1000);
    FakeQuestionDialog questions;
    QQuickWindow window;
    window.resize(200, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *field = new NotesField(writes, window.contentItem());
    field->forceActiveFocus();
    field->text = QStringLiteral("typed before closing");
    ExitGuard guard(window, client, writes, questions);
    guard.setCloseHides(keepRunning);
    int loopEnds = 0;
    guard.setEndLoop([&] { ++loopEnds; });
    QSignalSpy leaving(&guard, &ExitGuard::leaving);
    QSignalSpy hidden(&guard, &ExitGuard::hidden);

    QCloseEvent close;
    QCoreApplication::sendEvent(&window, &close);
    QVERIFY(!close.isAccepted());
    // Either way what was typed is written.
    QVERIFY(!field->hasActiveFocus());
    QTRY_COMPARE(client.pendingCount(), 0);
    QCOMPARE_JSON(Json::parse(TempStore::readFile(store.database() / "days" / "2025-03-14.json")),
                  Json::parse(R"({"notes": "typed before closing"})"));
    if (!keepRunning) {
        QTRY_COMPARE(loopEnds, 1);
        QCOMPARE(hidden.count(), 0);
        return;
    }
    QCOMPARE(hidden.count(), 1);
    QVERIFY(!window.isVisible());
    QVERIFY(!guard.isQuitting());
    // Nothing ends the loop behind the closed window: a later quit does.
    QCoreApplication::processEvents();
    QCOMPARE(loopEnds, 0);
    QCOMPARE(leaving.count(), 0);

    // Quit still asks about what could not be saved.
    std::filesystem::create_directories(store.database());
    std::filesystem::rename(store.database(), store.root() / "away");
    TempStore::writeFile(store.database(), "not a folder");
    writes.dbSet("days", "2025-03-14", Json{{"notes", "x"}}, nullptr, {});
    guard.quit();
    QTRY_COMPARE(questions.pendingCount(), 1);
    QCOMPARE(questions.asked().last().title, QString("Quit Morvanta"));
    QVERIFY(questions.answer(true));
    QTRY_COMPARE(loopEnds, 1);
    QCOMPARE(leaving.count(), 1);
}

QTEST_MAIN(TestExitGuard)
#include "tst_exitguard.moc"
