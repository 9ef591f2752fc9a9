#include "host/FakeColorScheme.h"
#include "storage/RecordStore.h"
#include "support/JsonCompare.h"
#include "support/UiFixture.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/MigrateTrackers.h"
#include "ui/frame/Router.h"
#include "ui/frame/SettingsContext.h"
#include "ui/frame/SettingsGuard.h"
#include "ui/frame/ThemeHolder.h"

#include <QSignalSpy>
#include <QTest>

using namespace morvanta;
using morvanta::testing::TempStore;
using morvanta::testing::UiFixture;
using morvanta::testing::waitIdle;

class TestFrame : public QObject {
    Q_OBJECT
private slots:
    void typedSettings_data();
    void typedSettings();
    void routes_data();
    void routes();
    void activeItem_data();
    void activeItem();
    void historyPushReplaceBackForward();

    void noSettingsRedirectsAndReplacesEntry();
    void contextRereadsOnPathChange();
    void guardKeepsItsOwnCopy();
    void threeReadsAtStart();

    void themeResolution();
    void themeFollowsSystemOnlyWhileSystem();
    void setThemeWritesWholeRecord();
    void setThemeWithoutRecordStoresNothing();

    void migrateNothingToDo();
    void migrateEmptyList();
    void migrateOrdersAndExistingIds();
    void migrateFailureKeepsKey();
};

void TestFrame::routes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dateId");
    QTest::addColumn<bool>("inside");
    QTest::newRow("today") << "/" << "today" << "" << true;
    QTest::newRow("history") << "/history" << "history" << "" << true;
    QTest::newRow("add day wins over a parameter") << "/history/new" << "addDay" << "" << true;
    QTest::newRow("add day for a date") << "/history/new?date=2026-03-03" << "addDay" << "2026-03-03" << true;
    QTest::newRow("a query is not part of a day's id") << "/history/2026-03-03?x=1" << "day" << "2026-03-03" << true;
    QTest::newRow("conflict review wins over a parameter") << "/history/conflicts" << "conflicts" << "" << true;
    QTest::newRow("day") << "/history/2025-03-14" << "day" << "2025-03-14" << true;
    QTest::newRow("reports") << "/reports" << "reports" << "" << true;
    QTest::newRow("labels") << "/labels" << "labels" << "" << true;
    QTest::newRow("settings") << "/settings" << "settings" << "" << true;
    QTest::newRow("wizard without layout") << "/setup-wizard" << "setupWizard" << "" << false;
    QTest::newRow("no route") << "/historyx" << "" << "" << true;
    QTest::newRow("too deep") << "/history/a/b" << "" << "" << true;
}

void TestFrame::routes()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, dateId);
    QFETCH(bool, inside);
    const RouteMatch match = matchRoute(path);
    QCOMPARE(match.name, name);
    QCOMPARE(match.dateId, dateId);
    QCOMPARE(match.insideLayout, inside);
}

void TestFrame::activeItem_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("active");
    QTest::newRow("history on a day") << "/history" << "/history/2025-03-14" << true;
    QTest::newRow("history on add day") << "/history" << "/history/new" << true;
    QTest::newRow("history on historyx") << "/history" << "/historyx" << false;
    QTest::newRow("case ignored") << "/history" << "/HISTORY" << true;
    QTest::newRow("today only on /") << "/" << "/reports" << false;
    QTest::newRow("today on /") << "/" << "/" << true;
}

void TestFrame::activeItem()
{
    QFETCH(QString, item);
    QFETCH(QString, path);
    QFETCH(bool, active);
    QCOMPARE(isActivePath(item, path), active);
}

void TestFrame::historyPushReplaceBackForward()
{
    Router router;
    QSignalSpy changed(&router, &Router::pathChanged);
    router.navigate("/history");
    router.navigate("/history/2025-01-01");
    router.replace("/history");           // same as... no: replaces the day entry
    QCOMPARE(router.entries(), QStringList({"/", "/history", "/history"}));
    router.navigate("/history");           // the path already shown: no change
    QCOMPARE(router.entries().size(), 3);
    router.back();
    QCOMPARE(router.path(), QString("/history"));
    router.back();
    QCOMPARE(router.path(), QString("/"));
    QVERIFY(!router.canGoBack());
    router.forward();
    QCOMPARE(router.path(), QString("/history"));
    router.navigate("/labels"); // drops the forward entry
    QCOMPARE(router.entries(), QStringList({"/", "/history", "/labels"}));
    QVERIFY(!router.canGoForward());
    QCOMPARE(changed.count(), 6);
}

void TestFrame::noSettingsRedirectsAndReplacesEntry()
{
    UiFixture f;
    FakeColorScheme scheme;
    AppContext app(f.commands, scheme);
    QVERIFY(app.settings().loading());
    app.start();
    waitIdle(app.client());
    QCOMPARE(app.router().path(), QString("/setup-wizard"));
    QVERIFY(!app.router().canGoBack()); // "/" was replaced, going back cannot return to it
    QVERIFY(!app.settings().loading());
    QVERIFY(!app.settings().hasSettings());
}

void TestFrame::contextRereadsOnPathChange()
{
    UiFixture f;
    FakeColorScheme scheme;
    AppContext app(f.commands, scheme);
    app.start();
    waitIdle(app.client());
    QCOMPARE(app.router().path(), QString("/setup-wizard"));

    // What the wizard does: write the first record, then leave for "/".
    f.store.configure();
    app.router().replace("/");
    waitIdle(app.client());
    QCOMPARE(app.router().path(), QString("/"));
    QVERIFY(app.settings().hasSettings());
    QCOMPARE_JSON(app.settings().settingsJson()["database"]["url"], f.store.database().string());
    QCOMPARE(app.settings().labelDisplay(), QString("icon-text"));

    // A change made elsewhere is taken up on the next change of path.
    f.store.writeSettings(R"({"database": {"url": "/x"}, "labelDisplay": "icon"})");
    app.router().navigate("/labels");
    waitIdle(app.client());
    QCOMPARE(app.settings().labelDisplay(), QString("icon"));

    // refreshSettings: none leaves the held copy as it was.
    std::filesystem::remove(f.store.settingsFile());
    bool answered = false;
    app.settings().refresh([&](const Outcome &o) { answered = o.ok && o.value.is_null(); });
    waitIdle(app.client());
    QVERIFY(answered);
    QCOMPARE(app.settings().labelDisplay(), QString("icon"));
    QCOMPARE(app.router().path(), QString("/labels"));
}

void TestFrame::typedSettings_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<double>("daysTarget");
    QTest::addColumn<double>("weekdaysTarget");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("display");

    QTest::newRow("none") << "" << 0.0 << 0.0 << "" << "icon" << "icon-text";
    QTest::newRow("set") << R"(, "inOfficeTargetDays": 40, "inOfficeTargetWeekdays": 62.5, "labelDisplay": "text")"
                         << 40.0 << 62.5 << "text" << "text" << "text";
    QTest::newRow("zero") << R"(, "inOfficeTargetDays": 0, "inOfficeTargetWeekdays": 0.0)"
                          << 0.0 << 0.0 << "" << "icon" << "icon-text";
    QTest::newRow("empty mode") << R"(, "labelDisplay": "")" << 0.0 << 0.0 << "" << "icon" << "";
    QTest::newRow("null is no target") << R"(, "inOfficeTargetDays": null, "inOfficeTargetWeekdays": 30)"
                                       << 0.0 << 30.0 << "" << "icon" << "icon-text";
}

// The typed settings the screens read, with the defaults they had when
// each read the record itself.
void TestFrame::typedSettings()
{
    QFETCH(QString, fields);
    QFETCH(double, daysTarget);
    QFETCH(double, weekdaysTarget);
    QFETCH(QString, stored);
    QFETCH(QString, selector);
    QFETCH(QString, display);

    TempStore store;
    store.writeSettings(QStringLiteral(R"({"database": {"url": "/a"}%1})").arg(fields).toStdString());
    CommandRouter commands;
    FakeColorScheme scheme;
    AppContext app(commands, scheme);
    app.start();
    waitIdle(app.client());
    QVERIFY(app.settings().hasSettings());
    QCOMPARE(app.settings().inOfficeTargetDays(), daysTarget);
    QCOMPARE(app.settings().inOfficeTargetWeekdays(), weekdaysTarget);
    QCOMPARE(app.settings().storedLabelDisplay(), stored);
    QCOMPARE(app.settings().labelSelectorDisplay(), selector);
    QCOMPARE(app.settings().labelDisplay(), display);
}

void TestFrame::guardKeepsItsOwnCopy()
{
    UiFixture f;
    f.store.writeSettings(R"({"database": {"url": "/a"}})");
    Router router;
    SettingsGuard guard(f.client, router);
    QVERIFY(guard.loading());
    guard.start();
    QVERIFY(guard.loading()); // answers never arrive synchronously
    f.waitIdle();
    QVERIFY(!guard.loading());
    QCOMPARE_JSON(guard.settingsJson()["database"]["url"], "/a");

    f.store.writeSettings(R"({"database": {"url": "/b"}})");
    router.navigate("/history/2025-01-01");
    f.waitIdle();
    QCOMPARE_JSON(guard.settingsJson()["database"]["url"], "/b");

    std::filesystem::remove(f.store.settingsFile());
    router.navigate("/history/2025-01-02");
    f.waitIdle();
    QCOMPARE(router.path(), QString("/setup-wizard"));
    QCOMPARE(router.entries(), QStringList({"/", "/history/2025-01-01", "/setup-wizard"}));
}

void TestFrame::threeReadsAtStart()
{
    UiFixture f;
    f.store.writeSettings(R"({"database": {"url": "/a"}, "theme": "dark"})");
    FakeColorScheme scheme;
    AppContext app(f.commands, scheme);
    SettingsGuard guard(app.client(), app.router());
    app.start();
    guard.start();
    // Three independent reads are queued at once, none waiting for another.
    QCOMPARE(app.client().pendingCount(), 3);
    waitIdle(app.client());
    QCOMPARE(app.theme().theme(), QString("dark"));
    QVERIFY(app.settings().hasSettings());
    QVERIFY(!guard.loading());
    QCOMPARE(app.router().path(), QString("/"));
}

void TestFrame::themeResolution()
{
    UiFixture f;
    f.store.writeSettings(R"({"database": {"url": "/a"}, "theme": "light"})");
    FakeColorScheme scheme(true);
    ThemeHolder theme(f.writes, scheme);
    theme.start();
    // The first frames follow the system (dark), then the stored theme.
    QCOMPARE(theme.theme(), QString("system"));
    QVERIFY(theme.dark());
    f.waitIdle();
    QCOMPARE(theme.theme(), QString("light"));
    QVERIFY(!theme.dark());

    theme.setTheme("blue"); // unknown values show as light
    QVERIFY(!theme.dark());
    theme.setTheme("dark");
    QVERIFY(theme.dark());
    f.waitIdle();
}

void TestFrame::themeFollowsSystemOnlyWhileSystem()
{
    UiFixture f;
    FakeColorScheme scheme(false);
    ThemeHolder theme(f.writes, scheme);
    theme.start();
    f.waitIdle(); // no record: stays "system"
    QCOMPARE(theme.theme(), QString("system"));
    QVERIFY(theme.followsSystem());
    scheme.setPrefersDark(true);
    QVERIFY(theme.dark());

    theme.setTheme("light");
    QVERIFY(!theme.followsSystem());
    QVERIFY(!theme.dark());
    scheme.setPrefersDark(false);
    scheme.setPrefersDark(true);
    QVERIFY(!theme.dark());

    theme.setTheme("system");
    QVERIFY(theme.dark());
    scheme.setPrefersDark(false);
    QVERIFY(!theme.dark());
    f.waitIdle();
}

void TestFrame::setThemeWritesWholeRecord()
{
    UiFixture f;
    f.store.writeSettings(R"({"database": {"url": "/a"}, "labelDisplay": "text", "inOfficeTargetDays": 50})");
    FakeColorScheme scheme;
    ThemeHolder theme(f.writes, scheme);
    theme.setTheme("dark");
    f.waitIdle();
    QCOMPARE_JSON(f.storedSettings(), Json::parse(R"({"database": {"url": "/a"}, "theme": "dark",
                                                         "labelDisplay": "text", "inOfficeTargetDays": 50.0})"));
}

void TestFrame::setThemeWithoutRecordStoresNothing()
{
    UiFixture f;
    FakeColorScheme scheme;
    ThemeHolder theme(f.writes, scheme);
    theme.setTheme("dark");
    f.waitIdle();
    QVERIFY(theme.dark());
    QVERIFY(!std::filesystem::exists(f.store.settingsFile()));
}

namespace {

Json runMigration(UnsavedWrites &writes, const Json &record)
{
    Json answer = "not answered";
    QObject context;
    migrateTrackers(writes, &context, record, [&](Json r) { answer = std::move(r); });
    waitIdle(writes.client());
    return answer;
}

Json trackerRecords()
{
    auto listed = RecordStore::dbList("trackers").value;
    std::sort(listed.begin(), listed.end(), [](const Json &a, const Json &b) { return a["id"] < b["id"]; });
    return listed;
}

} // namespace

void TestFrame::migrateNothingToDo()
{
    UiFixture f;
    f.store.configure();
    const Json record = f.storedSettings();
    QCOMPARE_JSON(runMigration(f.writes, record), record);
    QVERIFY(!std::filesystem::exists(f.store.database() / "trackers"));
}

void TestFrame::migrateEmptyList()
{
    UiFixture f;
    f.store.configure();
    const std::string db = f.store.database().string();
    f.store.writeSettings(R"({"database": {"url": ")" + db + R"("}, "trackers": []})");
    const Json read = f.commands.handle("settings", Json::object()).value;
    QCOMPARE_JSON(runMigration(f.writes, read), Json::parse(R"({"database": {"url": ")" + db + R"("}})"));
    QCOMPARE_JSON(f.storedSettings(), Json::parse(R"({"database": {"url": ")" + db + R"("}})"));
    QCOMPARE_JSON(trackerRecords(), Json::array());
}

void TestFrame::migrateOrdersAndExistingIds()
{
    UiFixture f;
    f.store.configure();
    const std::string db = f.store.database().string();
    f.store.writeSettings(R"({"database": {"url": ")" + db + R"("}, "theme": "dark", "trackers": [
        {"id": "t1", "title": "Kept", "url": "https://legacy.example/"},
        {"id": "n1", "title": "New one", "url": "https://one.example/browse/"},
        {"id": "n2", "title": "New two", "url": "https://two.example/browse/"}]})");
    for (auto [id, order] : {std::pair{"t0", 0}, {"t1", 1}, {"t4", 4}})
        QVERIFY(RecordStore::dbSet("trackers", id, Json{{"title", id}, {"url", "u"}, {"order", order}}).ok);

    const Json answer = runMigration(f.writes, f.commands.handle("settings", Json::object()).value);
    QCOMPARE_JSON(answer, Json::parse(R"({"database": {"url": ")" + db + R"("}, "theme": "dark"})"));
    QCOMPARE_JSON(f.storedSettings(), answer);
    QCOMPARE_JSON(trackerRecords(), Json::parse(R"([
        {"id": "n1", "title": "New one", "url": "https://one.example/browse/", "order": 5},
        {"id": "n2", "title": "New two", "url": "https://two.example/browse/", "order": 6},
        {"id": "t0", "title": "t0", "url": "u", "order": 0},
        {"id": "t1", "title": "t1", "url": "u", "order": 1},
        {"id": "t4", "title": "t4", "url": "u", "order": 4}])"));
}

void TestFrame::migrateFailureKeepsKey()
{
    UiFixture f;
    f.store.configure();
    const std::string db = f.store.database().string();
    // The second entry's id cannot be a file name: its copy fails.
    const std::string text = R"({"database": {"url": ")" + db + R"("}, "trackers": [
        {"id": "ok", "title": "A", "url": "https://a.example/"},
        {"id": "bad/id", "title": "B", "url": "https://b.example/"}]})";
    f.store.writeSettings(text);
    const Json read = f.commands.handle("settings", Json::object()).value;

    QTest::ignoreMessage(QtWarningMsg, "Failed to migrate trackers to database Invalid id: path traversal not allowed");
    QCOMPARE_JSON(runMigration(f.writes, read), read);
    QCOMPARE(TempStore::readFile(f.store.settingsFile()), text); // the legacy key stays
    QCOMPARE(trackerRecords().size(), size_t(1));              // the first copy is kept

    // The next run skips what was copied and fails again at the same entry.
    QTest::ignoreMessage(QtWarningMsg, "Failed to migrate trackers to database Invalid id: path traversal not allowed");
    runMigration(f.writes, read);
    QCOMPARE_JSON(trackerRecords(), Json::parse(R"([{"id": "ok", "title": "A", "url": "https://a.example/", "order": 0}])"));
}

QTEST_GUILESS_MAIN(TestFrame)
#include "tst_frame.moc"
