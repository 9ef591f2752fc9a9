#include "host/CommandRouter.h"
#include "support/JsonCompare.h"
#include "support/UiFixture.h"
#include "ui/day/DayChange.h"
#include "ui/day/RecoveredChanges.h"
#include "ui/day/UseDay.h"
#include "ui/frame/Journal.h"
#include "ui/frame/RecentDeletion.h"
#include "ui/frame/UnsavedWrites.h"
#include "ui/records/UseDays.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <filesystem>
#include <memory>

using namespace morvanta;
using morvanta::testing::TempStore;
using morvanta::testing::UiFixture;

class TestJournal : public QObject {
    Q_OBJECT
private slots:
    void changesLeftOpenAreRecoveredByTheNextRun();
    void damagedJournalsAreReadAsFarAsTheyGo_data();
    void damagedJournalsAreReadAsFarAsTheyGo();
    void twoRunsNeverShareAJournal();
    void anUnsavedChangeIsOfferedAndLandsOnTheRecordAsItIsNow();
    void theNotesBeingTypedSurviveACrash();
    void aDeletedDayComesBackWithUndo();
};

namespace {

QString folderOf(const TempStore &store)
{
    return QString::fromStdString(store.stateDir().string());
}

void writeJournal(const TempStore &store, const QString &name, const QByteArray &bytes)
{
    std::filesystem::create_directories(store.stateDir());
    QFile file(folderOf(store) + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList keysOf(const std::vector<Journal::Entry> &entries)
{
    QStringList keys;
    for (const Journal::Entry &entry : entries)
        keys << QString::fromStdString(entry.key);
    return keys;
}

const QByteArray header = R"({"journal":"morvanta","version":1})" "\n";

} // namespace

void TestJournal::changesLeftOpenAreRecoveredByTheNextRun()
{
    TempStore store;
    {
        Journal journal(folderOf(store));
        QVERIFY(journal.isOpen());
        const quint64 a = journal.append("days/2027-01-02", Json{{"op", "setNotes"}, {"value", "a"}});
        const quint64 b = journal.append("days/2027-01-03", Json{{"op", "setNotes"}, {"value", "b"}});
        journal.append("labels/x", Json{{"op", "delete"}});
        journal.done(a);
        QVERIFY(b > a);
        // Ends without the others done, as a killed program does.
    }
    Journal next(folderOf(store));
    QCOMPARE(keysOf(next.recovered()), QStringList({"days/2027-01-03", "labels/x"}));
    QCOMPARE_JSON(next.recovered()[0].change, Json::parse(R"({"op": "setNotes", "value": "b"})"));
    // Its own file is another one while the earlier one is dealt with.
    QVERIFY(next.path().endsWith("journal-2.jsonl"));
    next.discardRecovered();
    QVERIFY(next.recovered().empty());
    QVERIFY(!std::filesystem::exists(store.stateDir() / "journal.jsonl"));

    // A run whose changes all reached the disk leaves nothing to offer.
    const quint64 c = next.append("days/2027-01-04", Json{{"op", "setNotes"}, {"value", "c"}});
    next.done(c);
    QCOMPARE(QFile(next.path()).size(), qint64(header.size()));
}

void TestJournal::damagedJournalsAreReadAsFarAsTheyGo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("recovered");
    QTest::addColumn<bool>("refused");
    const QByteArray one = R"({"seq":1,"key":"days/2027-01-02","change":{"op":"setNotes","value":"kept"}})" "\n";
    QTest::newRow("torn last line") << header + one + R"({"seq":2,"key":"days/2027-01-03","cha)"
                                    << QStringList{"days/2027-01-02"} << false;
    QTest::newRow("last line without its end") << header + one + R"({"done":1})" << QStringList{"days/2027-01-02"}
                                               << false;
    QTest::newRow("a broken line between") << header + "{not json\n" + one << QStringList{"days/2027-01-02"} << false;
    QTest::newRow("older format") << QByteArray(R"({"journal":"morvanta","version":0})" "\n") + one << QStringList()
                                  << true;
    QTest::newRow("newer format") << QByteArray(R"({"journal":"morvanta","version":7})" "\n") + one << QStringList()
                                  << true;
    QTest::newRow("not a journal") << QByteArray("hello\n") + one << QStringList() << true;
    QTest::newRow("empty") << QByteArray() << QStringList() << false;
}

void TestJournal::damagedJournalsAreReadAsFarAsTheyGo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, recovered);
    QFETCH(bool, refused);
    TempStore store;
    writeJournal(store, "journal.jsonl", bytes);
    Journal journal(folderOf(store));
    QCOMPARE(keysOf(journal.recovered()), recovered);
    QCOMPARE(journal.problems().size(), refused ? 1 : 0);
    if (refused) {
        QVERIFY2(journal.problems().first().contains("is not one this version of Morvanta reads"),
                 qPrintable(journal.problems().first()));
        // Left as it is for a program that reads it.
        QCOMPARE(TempStore::readFile(store.stateDir() / "journal.jsonl"), bytes.toStdString());
    }
    QVERIFY(journal.isOpen());
}

void TestJournal::twoRunsNeverShareAJournal()
{
    TempStore store;
    Journal first(folderOf(store));
    first.append("days/2027-01-02", Json{{"op", "setNotes"}, {"value", "first"}});
    // A second program while the first runs: a file of its own, and the
    // first one's open changes are not taken for an earlier run's.
    Journal second(folderOf(store));
    QVERIFY(first.isOpen() && second.isOpen());
    QVERIFY(first.path() != second.path());
    QVERIFY(second.recovered().empty());
    second.append("days/2027-01-02", Json{{"op", "setNotes"}, {"value", "second"}});
    Journal third(folderOf(store));
    QVERIFY(third.recovered().empty());
    QCOMPARE(QSet<QString>({first.path(), second.path(), third.path()}).size(), 3);
}

void TestJournal::anUnsavedChangeIsOfferedAndLandsOnTheRecordAsItIsNow()
{
    // A task added while the disk is full, then the session ends: the task
    // is offered at the next start and lands on the record as the other
    // computer left it meanwhile.
    UiFixture f;
    f.store.configure();
    f.writes.setRetryInterval(60 * 60 * 1000);
    f.putRecord("days", "2027-01-02", R"({"inOffice": false, "tasks": [], "blockers": [], "questions": []})");
    {
        Journal journal(folderOf(f.store));
        f.writes.setJournal(&journal);
        UseDay day(f.writes, "2027-01-02");
        f.waitIdle();
        // The drive goes away.
        std::filesystem::rename(f.store.database(), f.store.root() / "away");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to save day"));
        day.add(UseDay::Tasks, "Typed while full", UseDay::TaskFields{}, UseDay::Done{});
        f.waitIdle();
        QVERIFY(f.writes.isUnsaved("days", "2027-01-02"));
        // The program ends: the journal keeps what never reached the disk.
        f.writes.setJournal(nullptr);
    }
    std::filesystem::rename(f.store.root() / "away", f.store.database());
    f.putRecord("days", "2027-01-02",
                R"({"inOffice": false, "notes": "laptop", "tasks": [], "blockers": [], "questions": []})");

    UnsavedWrites writes(f.client);
    Journal journal(folderOf(f.store));
    writes.setJournal(&journal);
    RecoveredChanges offered(journal, writes);
    QCOMPARE(offered.count(), 1);
    QCOMPARE(offered.data(offered.index(0), RecoveredChanges::TextRole).toString(),
             QString("Added task “Typed while full” to Saturday, January 2"));
    offered.save();
    f.waitIdle();
    QCOMPARE(offered.count(), 0);
    const Json stored = f.storedRecord("days", "2027-01-02");
    QCOMPARE_JSON(stored["notes"], Json("laptop"));
    QCOMPARE(stored["tasks"].size(), std::size_t(1));
    QCOMPARE_JSON(stored["tasks"][0]["title"], Json("Typed while full"));
    // Written: nothing left for the next start.
    QVERIFY(Journal(folderOf(f.store)).recovered().empty());
}

void TestJournal::theNotesBeingTypedSurviveACrash()
{
    UiFixture f;
    f.store.configure();
    {
        Journal journal(folderOf(f.store));
        f.writes.setJournal(&journal);
        UseDay day(f.writes, "2027-01-02");
        f.waitIdle();
        day.keepNotesDraft("Half a");
        day.keepNotesDraft("Half a sentence");
        f.writes.setJournal(nullptr);
    }
    UnsavedWrites writes(f.client);
    Journal journal(folderOf(f.store));
    RecoveredChanges offered(journal, writes);
    QCOMPARE(offered.count(), 1);
    QCOMPARE(offered.data(offered.index(0), RecoveredChanges::TextRole).toString(),
             QString("Notes of Saturday, January 2"));
    offered.save();
    f.waitIdle();
    QCOMPARE_JSON(f.storedRecord("days", "2027-01-02")["notes"], Json("Half a sentence"));

    // Typed and then written the usual way: no draft is left to offer.
    {
        Journal again(folderOf(f.store));
        f.writes.setJournal(&again);
        UseDay day(f.writes, "2027-01-02");
        f.waitIdle();
        day.keepNotesDraft("Final");
        day.setNotes("Final", UseDay::Done{});
        f.waitIdle();
        f.writes.setJournal(nullptr);
    }
    QVERIFY(Journal(folderOf(f.store)).recovered().empty());
}

void TestJournal::aDeletedDayComesBackWithUndo()
{
    UiFixture f;
    f.store.configure();
    const std::string bytes = "{\n  \"blockers\": [],\n  \"dayType\": \"work\",\n  \"inOffice\": true,\n"
                              "  \"notes\": \"kept\",\n  \"questions\": [],\n  \"tasks\": []\n}";
    f.putRecord("days", "2027-01-01", bytes);
    UseDays days(f.writes);
    f.waitIdle();
    RecentDeletion &deletion = RecentDeletion::of(f.writes);
    QVERIFY(!deletion.available());
    days.deleteDay("2027-01-01", UseDays::Done{});
    f.waitIdle();
    QCOMPARE(f.recordBytes("days", "2027-01-01"), std::string("<missing>"));
    QVERIFY(deletion.available());
    QCOMPARE(deletion.text(), QString("Deleted Friday, January 1, 2027"));
    deletion.undo();
    f.waitIdle();
    QVERIFY(!deletion.available());
    QCOMPARE(f.recordBytes("days", "2027-01-01"), bytes);
    // Listed again, without waiting for the folder's watch.
    QCOMPARE(days.summaries().size(), std::size_t(1));

    // With the folder away there is nothing that could be written back.
    std::filesystem::rename(f.store.database(), f.store.root() / "away");
    days.deleteDay("2027-01-01", UseDays::Done{});
    f.waitIdle();
    QVERIFY(!deletion.available());
    std::filesystem::rename(f.store.root() / "away", f.store.database());
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
