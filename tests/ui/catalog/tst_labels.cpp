#include "CatalogFixture.h"
#include "storage/RecordStore.h"
#include "support/JsonCompare.h"
#include "ui/catalog/Slugify.h"
#include "ui/catalog/UseLabels.h"
#include "ui/frame/JsonVariant.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <unicode/uloc.h>

using namespace morvanta;
using morvanta::testing::CatalogFixture;
using morvanta::testing::TempStore;
using morvanta::testing::UiFixture;

namespace {

QStringList idsOf(const UseLabels &labels)
{
    QStringList ids;
    for (const QVariant &label : labels.labels())
        ids << label.toMap().value("id").toString();
    return ids;
}

QStringList idsOnDisk(const CatalogFixture &f)
{
    QStringList ids;
    if (!std::filesystem::exists(f.store.database() / "labels"))
        return ids;
    for (const auto &entry : std::filesystem::directory_iterator(f.store.database() / "labels"))
        ids << QString::fromStdString(entry.path().stem().string());
    ids.sort();
    return ids;
}

Json label(const char *name, int order)
{
    return Json{{"emoji", "x"}, {"name", name}, {"order", order}};
}

} // namespace

class TestLabels : public QObject {
    Q_OBJECT
private slots:
    void slugify_data();
    void slugify();
    void slugifyIgnoresLocale();
    void uniqueLabelId_data();
    void uniqueLabelId();

    void addLabelIdsAndRecord();
    void addLabelWithoutSlug_data();
    void addLabelWithoutSlug();
    void renameLabelWithoutSlug();
    void renameKeepsIdDeleteFreesIt();
    void addWaitsForFirstListing();
    void quickAddsDoNotOverwrite();
    void failedStoreDoesNotFinishAdd();

    void listingSortsStably();
    void updateLabelFields();
    void updateLabelReportsItsEnd_data();
    void updateLabelReportsItsEnd();

    void deleteRenumbersOnlyChangedRecords();
    void reorder_data();
    void reorder();
    void secondDragBeforeListing();
    void listingFromBeforeDragIsNotShown();
};

void TestLabels::slugify_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("slug");
    QTest::newRow("trimmed, punctuation") << "  Team Sync!  " << "team-sync";
    QTest::newRow("ampersand") << "R&D Review" << "r-d-review";
    QTest::newRow("hyphen kept as one") << "Team-Sync" << "team-sync";
    QTest::newRow("runs collapse") << "a -- b__c" << "a-b-c";
    QTest::newRow("one dash each end") << "--Deep Work--" << "deep-work";
    QTest::newRow("digits") << "Q3 2025 Review" << "q3-2025-review";
    QTest::newRow("Japanese script") << QString::fromUtf8("会議の準備") << "";
    QTest::newRow("only punctuation") << "!!!" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("accents are separators") << QString::fromUtf8("Café Crème") << "caf-cr-me";
    QTest::newRow("accent at the start") << QString::fromUtf8("Überblick") << "berblick";
    QTest::newRow("accents at both ends") << QString::fromUtf8("ÉTÉ") << "t";
    QTest::newRow("emoji and letters") << QString::fromUtf8("🏷️ Tags 🎉") << "tags";
    QTest::newRow("other white space") << QString::fromUtf8("\tDaily\nStand\u00A0Up\u3000") << "daily-stand-up";
    // The default mapping, not a per-letter ASCII one: the capital I with a
    // dot becomes "i" plus a combining dot, the Kelvin sign becomes "k".
    QTest::newRow("dotted capital I") << QString::fromUtf8("İstanbul") << "i-stanbul";
    QTest::newRow("Kelvin sign") << QString::fromUtf8("300 \u212A") << "300-k";
}

void TestLabels::slugify()
{
    QFETCH(QString, name);
    QFETCH(QString, slug);
    QCOMPARE(morvanta::slugify(name), slug);
}

void TestLabels::slugifyIgnoresLocale()
{
    // In a Turkish locale "I" lower-cases to a dotless i, which would turn
    // "TITLE" into "t-tle". The id must not depend on the user's locale.
    const QLocale oldQt;
    const std::string oldIcu = uloc_getDefault();
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault("tr_TR", &status);
    QVERIFY(U_SUCCESS(status));
    const QString title = morvanta::slugify("TITLE");
    const QString city = morvanta::slugify(QString::fromUtf8("İZMİR"));
    QLocale::setDefault(oldQt);
    status = U_ZERO_ERROR;
    uloc_setDefault(oldIcu.c_str(), &status);
    QCOMPARE(title, QString("title"));
    QCOMPARE(city, QString("i-zmi-r"));
}

void TestLabels::uniqueLabelId_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("id");
    QTest::newRow("free") << QStringList{"other"} << "team-sync";
    QTest::newRow("taken") << QStringList{"team-sync"} << "team-sync-2";
    QTest::newRow("second taken") << QStringList{"team-sync", "team-sync-2"} << "team-sync-3";
    QTest::newRow("gap is reused") << QStringList{"team-sync", "team-sync-3"} << "team-sync-2";
    QTest::newRow("freed base is reused") << QStringList{"team-sync-2"} << "team-sync";
}

void TestLabels::uniqueLabelId()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, id);
    QCOMPARE(morvanta::uniqueLabelId("team-sync", QSet<QString>(taken.begin(), taken.end())), id);
}

void TestLabels::addLabelIdsAndRecord()
{
    CatalogFixture f("labels");
    UseLabels labels(f.writes);
    QVERIFY(labels.loading());
    labels.start();
    f.waitIdle();
    QVERIFY(!labels.loading());
    QCOMPARE(labels.count(), 0);

    int finished = 0;
    labels.addLabel(UseLabels::defaultEmoji(), "  Team Sync!  ", [&] { ++finished; });
    f.waitIdle();
    QCOMPARE(finished, 1);
    QCOMPARE(f.bytes("team-sync"), std::string("{\n  \"emoji\": \"\xF0\x9F\x8F\xB7\xEF\xB8\x8F\",\n"
                                               "  \"name\": \"Team Sync!\",\n  \"order\": 0\n}"));

    labels.addLabel("x", "team sync", [&] { ++finished; });
    f.waitIdle();
    labels.addLabel("y", "Team-Sync", [&] { ++finished; });
    f.waitIdle();
    QCOMPARE(finished, 3);
    QCOMPARE(idsOf(labels), QStringList({"team-sync", "team-sync-2", "team-sync-3"}));
    QCOMPARE_JSON(f.stored("team-sync-3"), (Json{{"emoji", "y"}, {"name", "Team-Sync"}, {"order", 2}}));

    const QVariantMap shown = labels.labels().at(2).toMap();
    QCOMPARE(shown.value("id").toString(), QString("team-sync-3"));
    QCOMPARE(shown.value("name").toString(), QString("Team-Sync"));
    QCOMPARE(shown.value("order").toInt(), 2);

    // An empty name stores nothing, yet the add ends.
    labels.addLabel("z", "   ", [&] { ++finished; });
    f.waitIdle();
    QCOMPARE(finished, 4);
    QCOMPARE(idsOnDisk(f), QStringList({"team-sync", "team-sync-2", "team-sync-3"}));
}

void TestLabels::addLabelWithoutSlug_data()
{
    QTest::addColumn<QStringList>("seeded");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("ids");
    const QString arabic = QString::fromUtf8("مراجعة الكود");
    const QString hebrew = QString::fromUtf8("סקירת קוד");
    const QString japanese = QString::fromUtf8("会議の準備");
    const QString emoji = QString::fromUtf8("🎉🎉");
    QTest::newRow("Arabic") << QStringList{} << QStringList{arabic} << QStringList{"label"};
    QTest::newRow("Hebrew, Japanese, emoji only") << QStringList{} << QStringList{hebrew, japanese, emoji}
                                                  << QStringList{"label", "label-2", "label-3"};
    QTest::newRow("same name twice") << QStringList{} << QStringList{arabic, arabic}
                                     << QStringList{"label", "label-2"};
    QTest::newRow("label taken by a Latin name") << QStringList{"label"} << QStringList{arabic}
                                                 << QStringList{"label-2"};
    QTest::newRow("a gap is reused") << QStringList{"label", "label-3"} << QStringList{hebrew}
                                     << QStringList{"label-2"};
}

void TestLabels::addLabelWithoutSlug()
{
    // A name in a script without letters a-z is the person's input all the
    // same: it is kept, exactly as typed, under a made-up id.
    QFETCH(QStringList, seeded);
    QFETCH(QStringList, names);
    QFETCH(QStringList, ids);
    CatalogFixture f("labels");
    for (int i = 0; i < seeded.size(); ++i)
        f.seed(seeded[i].toStdString(), label("Label", i));
    UseLabels labels(f.writes);
    labels.start();
    f.waitIdle();

    int finished = 0;
    for (const QString &name : names) {
        labels.addLabel("x", QStringLiteral("  ") + name + QStringLiteral(" "), [&] { ++finished; });
        f.waitIdle();
    }
    QCOMPARE(finished, names.size());
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE_JSON(f.stored(ids[i].toStdString()),
                      (Json{{"emoji", "x"}, {"name", names[i].toStdString()}, {"order", seeded.size() + i}}));
    }
    QCOMPARE(idsOf(labels), seeded + ids);
}

void TestLabels::renameLabelWithoutSlug()
{
    // Renaming keeps the made-up id, to a Latin name or to another script.
    CatalogFixture f("labels");
    UseLabels labels(f.writes);
    labels.start();
    f.waitIdle();
    labels.addLabel("x", QString::fromUtf8("مراجعة الكود"), std::function<void()>());
    f.waitIdle();
    labels.updateLabel("label", QVariantMap{{"name", "Code Review"}});
    f.waitIdle();
    QCOMPARE_JSON(f.stored("label"), label("Code Review", 0));
    labels.updateLabel("label", QVariantMap{{"name", QString::fromUtf8("コードレビュー")}});
    f.waitIdle();
    QCOMPARE_JSON(f.stored("label"), (Json{{"emoji", "x"}, {"name", "コードレビュー"}, {"order", 0}}));
    labels.addLabel("x", "Code Review", std::function<void()>());
    f.waitIdle();
    QCOMPARE(idsOf(labels), QStringList({"label", "code-review"}));
}

void TestLabels::renameKeepsIdDeleteFreesIt()
{
    CatalogFixture f("labels");
    f.seed("team-sync", label("Team Sync", 0));
    UseLabels labels(f.writes);
    labels.start();
    f.waitIdle();

    labels.updateLabel("team-sync", QVariantMap{{"name", "  Meetings "}});
    f.waitIdle();
    QCOMPARE_JSON(f.stored("team-sync"), label("Meetings", 0));
    labels.addLabel("x", "Team Sync", std::function<void()>());
    f.waitIdle();
    QCOMPARE(idsOf(labels), QStringList({"team-sync", "team-sync-2"}));

    // Once deleted, the id is free again; the remaining label closes the gap.
    labels.deleteLabel("team-sync");
    f.waitIdle();
    QCOMPARE_JSON(f.stored("team-sync-2"), label("Team Sync", 0));
    labels.addLabel("x", "Team Sync", std::function<void()>());
    f.waitIdle();
    QCOMPARE(idsOf(labels), QStringList({"team-sync-2", "team-sync"}));
    QCOMPARE_JSON(f.stored("team-sync"), label("Team Sync", 1));
}

void TestLabels::addWaitsForFirstListing()
{
    // With no settings the listing fails: the screen stays loading, and an
    // add asked for meanwhile waits instead of choosing an id blind.
    UiFixture bare;
    UseLabels labels(bare.writes);
    labels.start();
    bare.waitIdle();
    QVERIFY(labels.loading());
    bool finished = false;
    labels.addLabel("x", "Team Sync", [&] { finished = true; });
    bare.waitIdle();
    QVERIFY(!finished);

    bare.store.configure();
    bare.putRecord("labels", "team-sync", label("Team Sync", 0).dump());
    labels.refresh();
    bare.waitIdle();
    QVERIFY(finished);
    QVERIFY(!labels.loading());
    QCOMPARE(idsOf(labels), QStringList({"team-sync", "team-sync-2"}));
    QCOMPARE(bare.recordBytes("labels", "team-sync"), label("Team Sync", 0).dump());
}

void TestLabels::quickAddsDoNotOverwrite()
{
    // Two adds of the same name before any listing has come back: the second
    // must not reuse the id (and order) that the first is still writing.
    CatalogFixture f("labels");
    UseLabels labels(f.writes);
    labels.start();
    f.waitIdle();
    labels.addLabel("a", "Team Sync", std::function<void()>());
    labels.addLabel("b", "Team Sync", std::function<void()>());
    f.waitIdle();
    QCOMPARE_JSON(f.stored("team-sync"), (Json{{"emoji", "a"}, {"name", "Team Sync"}, {"order", 0}}));
    QCOMPARE_JSON(f.stored("team-sync-2"), (Json{{"emoji", "b"}, {"name", "Team Sync"}, {"order", 1}}));
    QCOMPARE(idsOf(labels), QStringList({"team-sync", "team-sync-2"}));
}

void TestLabels::failedStoreDoesNotFinishAdd()
{
    CatalogFixture f("labels");
    UseLabels labels(f.writes);
    labels.start();
    f.waitIdle();
    // The schema folder cannot be made: a file stands where it should be.
    TempStore::writeFile(f.store.database() / "labels", "not a folder");
    bool finished = false;
    labels.addLabel("x", "Team Sync", [&] { finished = true; });
    f.waitIdle();
    QVERIFY(!finished);
    QCOMPARE(labels.count(), 0);
}

void TestLabels::listingSortsStably()
{
    CatalogFixture f("labels");
    f.seed("p", label("P", 1));
    f.seed("q", label("Q", 0));
    f.seed("r", label("R", 1));
    f.seed("s", label("S", 1));
    f.seed("t", Json{{"emoji", "x"}, {"name", "T"}});
    f.seed("u", label("U", -1));
    TempStore::writeFile(f.file("junk"), "\"not a label\"");

    // Equal orders keep the store's listing order (the file system's).
    const Outcome listed = RecordStore::dbList("labels");
    QVERIFY(listed.ok);
    QStringList ones;
    for (const Json &record : listed.value) {
        if (record.is_object() && record.value("order", Json()) == 1)
            ones << QString::fromStdString(record["id"].get<std::string>());
    }

    UseLabels labels(f.writes);
    QSignalSpy loading(&labels, &UseLabels::loadingChanged);
    labels.start();
    QVERIFY(labels.loading()); // answers never arrive synchronously
    f.waitIdle();
    QCOMPARE(loading.count(), 1);
    QCOMPARE(idsOf(labels), QStringList() << "u" << "q" << ones << "t");
}

void TestLabels::updateLabelFields()
{
    CatalogFixture f("labels");
    f.seed("a", label("A", 0));
    f.seed("b", label("B", 1));
    UseLabels labels(f.writes);
    labels.start();
    f.waitIdle();

    // From QML numbers arrive as doubles; the order is still stored as an
    // integer, and the record's id never goes into the file.
    labels.updateLabel("a", QVariantMap{{"emoji", "z"}, {"order", 3.0}, {"id", "b"}, {"extra", 1}});
    f.waitIdle();
    QCOMPARE(f.bytes("a"), std::string("{\n  \"emoji\": \"z\",\n  \"name\": \"A\",\n  \"order\": 3\n}"));
    QCOMPARE(idsOf(labels), QStringList({"b", "a"}));

    // A blank name, an unknown id: nothing is written.
    labels.updateLabel("b", QVariantMap{{"name", "   "}});
    labels.updateLabel("nope", QVariantMap{{"name", "N"}});
    QCOMPARE(f.client.pendingCount(), 0);
    f.waitIdle();
    QVERIFY(!f.rewritten("b"));
    QVERIFY(!std::filesystem::exists(f.file("nope")));
}

void TestLabels::updateLabelReportsItsEnd_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<bool>("storeBroken"); // a file stands where the schema folder was
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("atOnce"); // done runs before updateLabel returns
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("shownName"); // the name listed when done runs

    QTest::newRow("unchanged name") << "a" << QVariantMap{{"name", "Alpha"}} << false << true << true << false
                                    << "Alpha";
    QTest::newRow("spaces around the name") << "a" << QVariantMap{{"name", "  Alpha "}} << false << true << true
                                            << false << "Alpha";
    QTest::newRow("unchanged emoji and name") << "a" << QVariantMap{{"emoji", "x"}, {"name", "Alpha"}} << false
                                              << true << true << false << "Alpha";
    QTest::newRow("changed name") << "a" << QVariantMap{{"name", "Alpha Two"}} << false << true << false << true
                                  << "Alpha Two";
    QTest::newRow("changed emoji") << "a" << QVariantMap{{"emoji", "y"}, {"name", "Alpha"}} << false << true
                                   << false << true << "Alpha";
    QTest::newRow("changed name, failed write") << "a" << QVariantMap{{"name", "Alpha Two"}} << true << false
                                                << false << false << "Alpha";
    QTest::newRow("blank name") << "a" << QVariantMap{{"name", "  "}} << false << false << true << false << "Alpha";
    QTest::newRow("unknown id") << "nope" << QVariantMap{{"name", "N"}} << false << false << true << false
                                << "Alpha";
}

void TestLabels::updateLabelReportsItsEnd()
{
    QFETCH(QString, id);
    QFETCH(QVariantMap, changes);
    QFETCH(bool, storeBroken);
    QFETCH(bool, ok);
    QFETCH(bool, atOnce);
    QFETCH(bool, written);
    QFETCH(QString, shownName);

    CatalogFixture f("labels");
    f.seed("a", Json{{"emoji", "x"}, {"name", "Alpha"}, {"order", 0}});
    UseLabels labels(f.writes);
    labels.start();
    f.waitIdle();
    if (storeBroken) {
        std::filesystem::remove_all(f.store.database() / "labels");
        TempStore::writeFile(f.store.database() / "labels", "not a folder");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to update labels: "));
    }

    int calls = 0;
    bool reported = !ok;
    QString listedName;
    labels.updateLabel(id, variantToJson(changes), [&](bool result) {
        ++calls;
        reported = result;
        listedName = labels.labels().at(0).toMap().value("name").toString();
    });
    QCOMPARE(calls, atOnce ? 1 : 0);
    f.waitIdle();
    QCOMPARE(calls, 1);
    QCOMPARE(reported, ok);
    QCOMPARE(listedName, shownName);
    QCOMPARE(f.rewritten("a"), written);
}

void TestLabels::deleteRenumbersOnlyChangedRecords()
{
    CatalogFixture f("labels");
    f.seed("a", label("A", 0));
    f.seed("b", label("B", 1));
    f.seed("c", label("C", 2));
    UseLabels labels(f.writes);
    labels.start();
    f.waitIdle();

    labels.deleteLabel("b");
    f.waitIdle();
    QVERIFY(!std::filesystem::exists(f.file("b")));
    QVERIFY(!f.rewritten("a"));
    QCOMPARE(f.bytes("c"), std::string("{\n  \"emoji\": \"x\",\n  \"name\": \"C\",\n  \"order\": 1\n}"));
    QCOMPARE(idsOf(labels), QStringList({"a", "c"}));

    // A delete that fails leaves the others alone.
    std::filesystem::remove(f.file("a"));
    std::filesystem::create_directories(f.file("a")); // a folder is not removed as a file
    labels.deleteLabel("a");
    f.waitIdle();
    QCOMPARE_JSON(f.stored("c"), label("C", 1));
}

void TestLabels::reorder_data()
{
    QTest::addColumn<QList<int>>("orders"); // of a, b, c
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("rewritten");
    QTest::newRow("first onto third") << QList<int>{0, 1, 2} << "a" << "c" << QStringList{"b", "c", "a"}
                                      << QStringList{"a", "b", "c"};
    QTest::newRow("third onto second") << QList<int>{0, 1, 2} << "c" << "b" << QStringList{"a", "c", "b"}
                                       << QStringList{"b", "c"};
    QTest::newRow("second onto first") << QList<int>{0, 1, 2} << "b" << "a" << QStringList{"b", "a", "c"}
                                       << QStringList{"a", "b"};
    QTest::newRow("orders with gaps") << QList<int>{0, 4, 9} << "c" << "b" << QStringList{"a", "c", "b"}
                                      << QStringList{"b", "c"};
    QTest::newRow("unknown dragged id") << QList<int>{0, 1, 2} << "zz" << "a" << QStringList{"a", "b", "c"}
                                        << QStringList{};
    QTest::newRow("unknown target id") << QList<int>{0, 1, 2} << "a" << "zz" << QStringList{"a", "b", "c"}
                                       << QStringList{};
}

void TestLabels::reorder()
{
    QFETCH(QList<int>, orders);
    QFETCH(QString, dragged);
    QFETCH(QString, target);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, rewritten);

    CatalogFixture f("labels");
    const QStringList ids{"a", "b", "c"};
    for (int i = 0; i < 3; ++i)
        f.seed(ids[i].toStdString(), label(ids[i].toUtf8().constData(), orders[i]));
    UseLabels labels(f.writes);
    QAbstractItemModelTester tester(&labels, QAbstractItemModelTester::FailureReportingMode::QtTest);
    labels.start();
    f.waitIdle();
    const QPersistentModelIndex draggedRow = labels.index(static_cast<int>(ids.indexOf(dragged)));

    labels.reorderLabels(dragged, target);
    // Shown at once, before any answer has come back, with every write
    // already sent. (The worker may have written some of them by now, so
    // the files are only checked once it is idle.)
    QCOMPARE(idsOf(labels), shown);
    QCOMPARE(f.client.pendingCount(), static_cast<int>(rewritten.size()));
    // The model moved the row rather than rebuilding the list.
    if (draggedRow.isValid())
        QCOMPARE(draggedRow.row(), static_cast<int>(shown.indexOf(dragged)));

    f.waitIdle();
    QCOMPARE(idsOf(labels), shown);
    for (int i = 0; i < 3; ++i) {
        const std::string id = ids[i].toStdString();
        QCOMPARE(f.rewritten(id), rewritten.contains(ids[i]));
        if (f.rewritten(id))
            QCOMPARE_JSON(f.stored(id)["order"], shown.indexOf(ids[i]));
    }
}

void TestLabels::secondDragBeforeListing()
{
    // Two drags in a row, the second before the first's listing is back: the
    // second starts from the reordered list, and the store ends as shown.
    CatalogFixture f("labels");
    f.seed("a", label("A", 0));
    f.seed("b", label("B", 1));
    f.seed("c", label("C", 2));
    UseLabels labels(f.writes);
    labels.start();
    f.waitIdle();

    labels.reorderLabels("a", "c"); // b, c, a
    QCOMPARE(idsOf(labels), QStringList({"b", "c", "a"}));
    labels.reorderLabels("a", "b"); // a, b, c
    QCOMPARE(idsOf(labels), QStringList({"a", "b", "c"}));
    f.waitIdle();
    QCOMPARE(idsOf(labels), QStringList({"a", "b", "c"}));
    QCOMPARE_JSON(f.stored("a")["order"], 0);
    QCOMPARE_JSON(f.stored("b")["order"], 1);
    QCOMPARE_JSON(f.stored("c")["order"], 2);
}

void TestLabels::listingFromBeforeDragIsNotShown()
{
    // A listing asked for before a drag and answered after it predates the
    // drag: showing it would flip the rows back until the next listing.
    CatalogFixture f("labels");
    f.seed("a", label("A", 0));
    f.seed("b", label("B", 1));
    f.seed("c", label("C", 2));
    UseLabels labels(f.writes);
    labels.start();
    f.waitIdle();

    QList<QStringList> seen;
    connect(&labels, &UseLabels::recordsChanged, this, [&] { seen << idsOf(labels); });
    labels.refresh();
    labels.reorderLabels("a", "c");
    f.waitIdle();
    for (const QStringList &ids : seen)
        QCOMPARE(ids, QStringList({"b", "c", "a"}));
    QCOMPARE(idsOf(labels), QStringList({"b", "c", "a"}));
}

QTEST_GUILESS_MAIN(TestLabels)
#include "tst_labels.moc"
