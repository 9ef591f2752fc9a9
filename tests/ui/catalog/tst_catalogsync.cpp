// The labels and trackers screens over a folder that another computer
// writes to through a sync client: what the screen stores is worked out
// from each file as it is at the moment of writing, so the other computer's
// change made after the listing is kept.

#include "CatalogFixture.h"
#include "support/JsonCompare.h"
#include "ui/catalog/UseLabels.h"
#include "ui/catalog/UseTrackers.h"
#include "ui/frame/JsonVariant.h"

#include <QTest>

#include <filesystem>
#include <memory>
#include <optional>

using namespace morvanta;
using morvanta::testing::CatalogFixture;
using morvanta::testing::TempStore;

namespace {

// The records a, b, c in that order.
Json seeded(const QString &schema, const char *id, int order)
{
    const std::string name = QString::fromLatin1(id).toUpper().toStdString();
    if (schema == "labels")
        return Json{{"emoji", "x"}, {"name", name}, {"order", order}};
    return Json{{"title", name}, {"url", "https://" + std::string(id) + ".example/"}, {"order", order}};
}

// The other computer's version of a record: replaced by rename, as a sync
// client does, or rewritten in place.
void writeBehind(const std::filesystem::path &file, const Json &record, bool inPlace)
{
    if (inPlace) {
        TempStore::writeFile(file, record.dump());
        return;
    }
    const auto temporary = file.parent_path() / ".sync-temp";
    TempStore::writeFile(temporary, record.dump());
    std::filesystem::rename(temporary, file);
}

QStringList idsOf(const RecordCatalog &catalog)
{
    QStringList ids;
    for (const Json &record : catalog.records())
        ids << recordId(record);
    return ids;
}

} // namespace

class TestCatalogSync : public QObject {
    Q_OBJECT
private slots:
    void writesKeepAnotherComputersChange_data();
    void writesKeepAnotherComputersChange();
    void addWhereAnotherComputerAddedTheSameLabel();
};

void TestCatalogSync::writesKeepAnotherComputersChange_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("otherComputer"); // "edit" b (another field) or "delete" b
    QTest::addColumn<bool>("inPlace");          // how the edit reaches the file
    QTest::addColumn<QString>("screen");        // "update" b's name or title, or "renumber"
    QTest::addColumn<QByteArray>("expected");   // b afterwards ("" for no file)
    QTest::addColumn<QStringList>("listed");    // the screen's list afterwards

    // The other computer changes a label's emoji, a tracker's URL. The
    // labels screen renumbers by dragging c onto b (a, c, b), the trackers
    // screen by deleting a (b, c).
    struct Case {
        const char *schema;
        QByteArray updated;
        QByteArray renumbered;
        QStringList afterRenumber;
    };
    const Case cases[] = {
        {"labels", R"({"emoji": "y", "name": "Bee", "order": 1})", R"({"emoji": "y", "name": "B", "order": 2})",
         {"a", "c", "b"}},
        {"trackers", R"({"title": "Bee", "url": "https://laptop/", "order": 1})",
         R"({"title": "B", "url": "https://laptop/", "order": 0})", {"b", "c"}},
    };
    for (const Case &c : cases) {
        for (const bool inPlace : {false, true}) {
            const char *how = inPlace ? "in place" : "by rename";
            QTest::addRow("%s: edited %s, then renamed here", c.schema, how)
                << c.schema << "edit" << inPlace << "update" << c.updated << QStringList{"a", "b", "c"};
            QTest::addRow("%s: edited %s, then renumbered here", c.schema, how)
                << c.schema << "edit" << inPlace << "renumber" << c.renumbered << c.afterRenumber;
        }
        QStringList left = c.afterRenumber;
        left.removeAll("b");
        QTest::addRow("%s: deleted, then renamed here", c.schema)
            << c.schema << "delete" << false << "update" << QByteArray() << QStringList{"a", "c"};
        QTest::addRow("%s: deleted, then renumbered here", c.schema)
            << c.schema << "delete" << false << "renumber" << QByteArray() << left;
    }
}

void TestCatalogSync::writesKeepAnotherComputersChange()
{
    QFETCH(QString, schema);
    QFETCH(QString, otherComputer);
    QFETCH(bool, inPlace);
    QFETCH(QString, screen);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, listed);
    const bool labels = schema == "labels";

    CatalogFixture f(schema.toStdString());
    f.seed("a", seeded(schema, "a", 0));
    f.seed("b", seeded(schema, "b", 1));
    f.seed("c", seeded(schema, "c", 2));
    std::unique_ptr<RecordCatalog> catalog;
    if (labels)
        catalog = std::make_unique<UseLabels>(f.writes);
    else
        catalog = std::make_unique<UseTrackers>(f.writes);
    catalog->start();
    f.waitIdle();

    // The other computer, after the screen has listed b.
    if (otherComputer == "delete") {
        std::filesystem::remove(f.file("b"));
    } else {
        Json other = f.stored("b");
        if (labels)
            other["emoji"] = "y";
        else
            other["url"] = "https://laptop/";
        writeBehind(f.file("b"), other, inPlace);
    }

    std::optional<bool> answer;
    const auto note = [&](bool ok) { answer = ok; };
    if (screen == "update") {
        if (expected.isEmpty()) {
            QTest::ignoreMessage(QtWarningMsg, labels ? "Failed to update labels: This label was deleted on another "
                                                        "computer, so the change was not saved."
                                                      : "Failed to update trackers: This issue tracker was deleted "
                                                        "on another computer, so the change was not saved.");
        }
        if (labels) {
            // As the row sends it: the emoji shown when editing began, and the new name.
            static_cast<UseLabels &>(*catalog).updateLabel("b", Json{{"emoji", "x"}, {"name", "Bee"}}, note);
        } else {
            // As the row sends it: the listed record with the new title.
            Json record = catalog->records().at(1);
            record["title"] = "Bee";
            static_cast<UseTrackers &>(*catalog).updateTracker(record, note);
        }
    } else if (labels) {
        static_cast<UseLabels &>(*catalog).reorderLabels("c", "b");
    } else {
        static_cast<UseTrackers &>(*catalog).deleteTracker("a");
    }
    f.waitIdle();

    if (expected.isEmpty()) {
        QVERIFY(!std::filesystem::exists(f.file("b")));
    } else {
        QCOMPARE_JSON(f.stored("b"), Json::parse(expected.toStdString()));
    }
    if (screen == "update")
        QCOMPARE(answer, std::optional<bool>(!expected.isEmpty()));
    QCOMPARE(idsOf(*catalog), listed);
    // What the screen shows is what the files hold.
    for (const Json &record : catalog->records())
        QCOMPARE_JSON(record, [&] {
            Json stored = f.stored(recordId(record).toStdString());
            stored["id"] = recordId(record).toStdString();
            return stored;
        }());
}

void TestCatalogSync::addWhereAnotherComputerAddedTheSameLabel()
{
    // Both computers add "Team Sync"; the one here has not listed the
    // other's yet. The other's label stays, and this one takes the next id
    // after it.
    CatalogFixture f("labels");
    f.seed("deep-work", seeded("labels", "deep-work", 0));
    UseLabels labels(f.writes);
    labels.start();
    f.waitIdle();
    const Json theirs{{"emoji", "z"}, {"name", "Team Sync"}, {"order", 1}};
    writeBehind(f.file("team-sync"), theirs, false);

    bool finished = false;
    labels.addLabel("x", "Team Sync", [&] { finished = true; });
    f.waitIdle();
    QVERIFY(finished);
    QCOMPARE(f.bytes("team-sync"), theirs.dump());
    QCOMPARE_JSON(f.stored("team-sync-2"), (Json{{"emoji", "x"}, {"name", "Team Sync"}, {"order", 2}}));
    QCOMPARE(idsOf(labels), QStringList({"deep-work", "team-sync", "team-sync-2"}));
}

QTEST_GUILESS_MAIN(TestCatalogSync)
#include "tst_catalogsync.moc"
