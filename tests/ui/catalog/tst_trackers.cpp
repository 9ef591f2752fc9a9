#include "CatalogFixture.h"
#include "support/JsonCompare.h"
#include "ui/catalog/TrackerLinks.h"
#include "ui/catalog/UseTrackers.h"
#include "ui/frame/JsonVariant.h"

#include <QRegularExpression>
#include <QTest>

#include <filesystem>

using namespace morvanta;
using morvanta::testing::CatalogFixture;

namespace {

QStringList idsOf(const UseTrackers &trackers)
{
    QStringList ids;
    for (const QVariant &tracker : trackers.trackers())
        ids << tracker.toMap().value("id").toString();
    return ids;
}

Json tracker(const char *title, int order)
{
    return Json{{"title", title}, {"url", "https://issues.example.com/browse/"}, {"order", order}};
}

const Json jira{{"id", "t-jira"}, {"title", "Jira"}, {"url", "https://jira.example.com/browse/"}, {"order", 0}};
const Json forge{{"id", "t-forge"}, {"title", "Forge"}, {"url", "https://forge.example.com/issues/"}, {"order", 1}};
const Json bare{{"id", "t-bare"}, {"title", "Bare"}, {"url", "https://bare.example.com/browse"}, {"order", 0}};
const Json linear{{"id", "t-linear"}, {"title", "Linear"}, {"url", "linear.app/acme/issue/"}, {"order", 0}};

} // namespace

class TestTrackers : public QObject {
    Q_OBJECT
private slots:
    void addTracker();
    void quickAddsGoLast();
    void updateTracker();
    void updateTrackerReportsItsEnd_data();
    void updateTrackerReportsItsEnd();
    void deleteRenumbers_data();
    void deleteRenumbers();

    void linkRule_data();
    void linkRule();
    void linkBase_data();
    void linkBase();
};

void TestTrackers::addTracker()
{
    CatalogFixture f("trackers");
    UseTrackers trackers(f.writes);
    trackers.start();
    f.waitIdle();

    const QString first = trackers.addTracker("Jira", "https://jira.example.com/browse/");
    QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                .match(first)
                .hasMatch());
    f.waitIdle();
    QCOMPARE(f.bytes(first.toStdString()),
             std::string("{\n  \"order\": 0,\n  \"title\": \"Jira\",\n  \"url\": \"https://jira.example.com/browse/\"\n}"));

    // Same title and url again: a second tracker, kept beside the first.
    const QString second = trackers.addTracker("Jira", "https://jira.example.com/browse/");
    f.waitIdle();
    QVERIFY(second != first);
    QCOMPARE(idsOf(trackers), QStringList({first, second}));
    QCOMPARE_JSON(f.stored(second.toStdString())["order"], 1);

    // A blank title or url stores nothing.
    QCOMPARE(trackers.addTracker("   ", "https://x.example/"), QString());
    QCOMPARE(trackers.addTracker("X", " "), QString());
    QCOMPARE(f.client.pendingCount(), 0);
}

void TestTrackers::quickAddsGoLast()
{
    // The section clears its form without waiting, so two adds can be on
    // their way at once; each still gets its own place at the end.
    CatalogFixture f("trackers");
    f.seed("old", tracker("Old", 0));
    UseTrackers trackers(f.writes);
    const QString early = trackers.addTracker("Early", "https://e.example/"); // before the first listing
    trackers.start();
    f.waitIdle();
    const QString a = trackers.addTracker("A", "https://a.example/");
    const QString b = trackers.addTracker("B", "https://b.example/");
    f.waitIdle();
    QCOMPARE(idsOf(trackers), QStringList({"old", early, a, b}));
    QCOMPARE_JSON(f.stored(early.toStdString())["order"], 1);
    QCOMPARE_JSON(f.stored(a.toStdString())["order"], 2);
    QCOMPARE_JSON(f.stored(b.toStdString())["order"], 3);
}

void TestTrackers::updateTracker()
{
    CatalogFixture f("trackers");
    f.seed("t1", tracker("One", 0));
    f.seed("t2", tracker("Two", 1));
    UseTrackers trackers(f.writes);
    trackers.start();
    f.waitIdle();

    // What the section sends back: the listed map with new values; numbers
    // from QML arrive as doubles.
    QVariantMap record = trackers.trackers().at(1).toMap();
    record["title"] = "  Renamed ";
    record["url"] = " https://new.example/browse/ ";
    record["order"] = 1.0;
    trackers.updateTracker(record);
    f.waitIdle();
    QCOMPARE(f.bytes("t2"),
             std::string("{\n  \"order\": 1,\n  \"title\": \"Renamed\",\n  \"url\": \"https://new.example/browse/\"\n}"));
    QCOMPARE(trackers.trackers().at(1).toMap().value("title").toString(), QString("Renamed"));

    // Blank values and a record without id store nothing.
    record["title"] = " ";
    trackers.updateTracker(record);
    trackers.updateTracker(QVariantMap{{"title", "T"}, {"url", "u"}, {"order", 0}});
    QCOMPARE(f.client.pendingCount(), 0);
}

void TestTrackers::updateTrackerReportsItsEnd_data()
{
    QTest::addColumn<QVariantMap>("changes"); // over the listed record
    QTest::addColumn<bool>("storeBroken");    // a file stands where the schema folder was
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("atOnce"); // done runs before updateTracker returns
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("shownTitle"); // the title listed when done runs

    const QString url = "https://issues.example.com/browse/";
    QTest::newRow("unchanged") << QVariantMap{{"title", "One"}, {"url", url}} << false << true << true << false
                               << "One";
    QTest::newRow("spaces around the values") << QVariantMap{{"title", " One  "}, {"url", " " + url}} << false
                                              << true << true << false << "One";
    QTest::newRow("order from QML as a double") << QVariantMap{{"order", 0.0}} << false << true << true << false
                                                << "One";
    QTest::newRow("changed title") << QVariantMap{{"title", "Uno"}} << false << true << false << true << "Uno";
    QTest::newRow("changed url") << QVariantMap{{"url", "https://new.example.com/"}} << false << true << false
                                 << true << "One";
    QTest::newRow("changed title, failed write") << QVariantMap{{"title", "Uno"}} << true << false << false
                                                 << false << "One";
    QTest::newRow("blank url") << QVariantMap{{"url", " "}} << false << false << true << false << "One";
}

void TestTrackers::updateTrackerReportsItsEnd()
{
    QFETCH(QVariantMap, changes);
    QFETCH(bool, storeBroken);
    QFETCH(bool, ok);
    QFETCH(bool, atOnce);
    QFETCH(bool, written);
    QFETCH(QString, shownTitle);

    CatalogFixture f("trackers");
    f.seed("t1", tracker("One", 0));
    UseTrackers trackers(f.writes);
    trackers.start();
    f.waitIdle();
    if (storeBroken) {
        std::filesystem::remove_all(f.store.database() / "trackers");
        morvanta::testing::TempStore::writeFile(f.store.database() / "trackers", "not a folder");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to update trackers: "));
    }

    QVariantMap record = trackers.trackers().at(0).toMap();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        record[it.key()] = it.value();
    int calls = 0;
    bool reported = !ok;
    QString listedTitle;
    trackers.updateTracker(variantToJson(record), [&](bool result) {
        ++calls;
        reported = result;
        listedTitle = trackers.trackers().at(0).toMap().value("title").toString();
    });
    QCOMPARE(calls, atOnce ? 1 : 0);
    f.waitIdle();
    QCOMPARE(calls, 1);
    QCOMPARE(reported, ok);
    QCOMPARE(listedTitle, shownTitle);
    QCOMPARE(f.rewritten("t1"), written);
}

void TestTrackers::deleteRenumbers_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QStringList>("rewritten");
    QTest::newRow("first") << "t0" << QStringList{"t1", "t2"};
    QTest::newRow("middle") << "t1" << QStringList{"t2"};
    QTest::newRow("last") << "t2" << QStringList{};
    QTest::newRow("unknown id") << "zz" << QStringList{};
}

void TestTrackers::deleteRenumbers()
{
    QFETCH(QString, deleted);
    QFETCH(QStringList, rewritten);
    CatalogFixture f("trackers");
    const QStringList ids{"t0", "t1", "t2"};
    for (int i = 0; i < 3; ++i)
        f.seed(ids[i].toStdString(), tracker(ids[i].toUtf8().constData(), i));
    UseTrackers trackers(f.writes);
    trackers.start();
    f.waitIdle();

    trackers.deleteTracker(deleted);
    f.waitIdle();
    QStringList left = ids;
    left.removeAll(deleted);
    QCOMPARE(idsOf(trackers), left);
    QVERIFY(!std::filesystem::exists(f.file(deleted.toStdString())));
    for (int i = 0; i < left.size(); ++i) {
        const std::string id = left[i].toStdString();
        QCOMPARE(f.rewritten(id), rewritten.contains(left[i]));
        QCOMPARE_JSON(f.stored(id)["order"], i);
        QCOMPARE(trackers.trackers().at(i).toMap().value("order").toInt(), i);
    }
}

void TestTrackers::linkRule_data()
{
    QTest::addColumn<QByteArray>("task");
    QTest::addColumn<QByteArray>("trackers");
    QTest::addColumn<QString>("trackerId"); // "" for none
    QTest::addColumn<QString>("ticketLink"); // "" for no link
    QTest::addColumn<QString>("preselected");

    const auto list = [](std::initializer_list<Json> items) { return QByteArray::fromStdString(Json(items).dump()); };
    QTest::newRow("only tracker, no tracker on the task")
        << QByteArray(R"({"ticket": "ABC-12"})") << list({jira}) << "t-jira"
        << "https://jira.example.com/browse/ABC-12" << "t-jira";
    QTest::newRow("a second tracker added") << QByteArray(R"({"ticket": "ABC-12"})") << list({jira, forge})
                                           << "" << "" << "";
    QTest::newRow("no trackers") << QByteArray(R"({"ticket": "ABC-12"})") << list({}) << "" << "" << "";
    QTest::newRow("own tracker among two") << QByteArray(R"({"ticket": "7", "tracker": "t-forge"})")
                                           << list({jira, forge}) << "t-forge"
                                           << "https://forge.example.com/issues/7" << "t-forge";
    QTest::newRow("own tracker deleted, one other left")
        << QByteArray(R"({"ticket": "ABC-12", "tracker": "t-gone"})") << list({jira}) << "" << "" << "t-gone";
    QTest::newRow("empty tracker value counts as none") << QByteArray(R"({"ticket": "ABC-12", "tracker": ""})")
                                                        << list({jira}) << "t-jira"
                                                        << "https://jira.example.com/browse/ABC-12" << "t-jira";
    QTest::newRow("url without a closing slash") << QByteArray(R"({"ticket": "ABC-12"})") << list({bare})
                                                 << "t-bare" << "https://bare.example.com/browseABC-12" << "t-bare";
    QTest::newRow("nothing encoded") << QByteArray(R"({"ticket": "ABC 12#3?x=%20"})") << list({jira}) << "t-jira"
                                     << "https://jira.example.com/browse/ABC 12#3?x=%20" << "t-jira";
    // The task keeps its tracker (the forms preselect it), but a base that
    // is no web address makes no links.
    QTest::newRow("url without a scheme") << QByteArray(R"({"ticket": "ABC-12"})") << list({linear})
                                          << "t-linear" << "" << "t-linear";
    QTest::newRow("add form, no task") << QByteArray("null") << list({jira}) << "t-jira"
                                       << "https://jira.example.com/browse/" << "t-jira";
}

void TestTrackers::linkRule()
{
    QFETCH(QByteArray, task);
    QFETCH(QByteArray, trackers);
    QFETCH(QString, trackerId);
    QFETCH(QString, ticketLink);
    QFETCH(QString, preselected);
    const Json taskJson = Json::parse(task.toStdString());
    const Json list = Json::parse(trackers.toStdString());
    const std::string ticket = taskJson.is_object() ? taskJson.value("ticket", std::string()) : std::string();

    // The C++ rule.
    const Json *found = trackerOfTask(taskJson, list);
    QCOMPARE(found ? QString::fromStdString((*found)["id"].get<std::string>()) : QString(), trackerId);
    const auto base = linkBaseOfTask(taskJson, list);
    QCOMPARE(base ? QString::fromStdString(referenceLink(*base, ticket)) : QString(), ticketLink);
    QCOMPARE(QString::fromStdString(preselectedTrackerId(taskJson, list)), preselected);

    // What QML gets: the same answers from maps and lists.
    TrackerLinks links;
    const QVariant taskValue = jsonToVariant(taskJson);
    const QVariant listValue = jsonToVariant(list);
    const QVariant qmlTracker = links.trackerOf(taskValue, listValue);
    QCOMPARE(qmlTracker.toMap().value("id").toString(), trackerId);
    QCOMPARE(links.referenceLink(links.linkBase(taskValue, listValue), QString::fromStdString(ticket)), ticketLink);
    QCOMPARE(links.preselectedTracker(taskValue, listValue), preselected);
}

void TestTrackers::linkBase_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("linkBase");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<bool>("starts");
    QTest::newRow("https") << "https://jira.example.com/browse/" << true << "" << false;
    QTest::newRow("http, capitals") << "HTTP://Jira.Example.com/browse/" << true << "" << false;
    QTest::newRow("no scheme") << "linear.app/acme/issue/" << false << "https://linear.app/acme/issue/" << false;
    QTest::newRow("host and port") << "localhost:8080/browse/" << false << "https://localhost:8080/browse/"
                                   << false;
    QTest::newRow("another scheme") << "ftp://files.example/" << false << "" << false;
    QTest::newRow("mail address") << "mailto:team@example.com" << false << "" << false;
    QTest::newRow("scheme without a host") << "https:///browse/" << false << "" << false;
    QTest::newRow("scheme being typed") << "htt" << false << "" << true;
    QTest::newRow("scheme typed, no host yet") << "https://" << false << "" << true;
    QTest::newRow("one slash short") << "https:/jira.example.com/" << false << "" << false;
    QTest::newRow("empty") << "" << false << "" << true;
}

void TestTrackers::linkBase()
{
    QFETCH(QString, url);
    QFETCH(bool, linkBase);
    QFETCH(QString, suggested);
    QFETCH(bool, starts);
    QCOMPARE(isLinkBase(url), linkBase);
    QCOMPARE(suggestedLinkBase(url), suggested);
    QCOMPARE(startsLinkBase(url), starts);
    if (!suggested.isEmpty())
        QVERIFY(isLinkBase(suggested));
}

QTEST_GUILESS_MAIN(TestTrackers)
#include "tst_trackers.moc"
