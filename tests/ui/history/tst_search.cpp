#include "host/FakeColorScheme.h"
#include "support/UiFixture.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/SettingsContext.h"
#include "ui/history/SearchModel.h"
#include "ui/records/DaySearch.h"
#include "ui/records/SearchIndex.h"
#include "ui/records/SearchText.h"

#include <QTest>

#include <unicode/locid.h>

#include <filesystem>

using namespace morvanta;
using morvanta::testing::TempStore;
using morvanta::testing::UiFixture;

class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void matching_data();
    void matching();
    void oddInputEnds_data();
    void oddInputEnds();
    void everyWordInOneDay();
    void labelsByTheirNames();
    void filters_data();
    void filters();
    void resultsNewestFirstAndNamedByDate();
    void followsTheFolderOnDisk_data();
    void followsTheFolderOnDisk();
    void findsThisProgramsWritesAtOnce();
};

namespace {

// A day whose one task has `title` (and ticket, notes given apart).
Json dayWith(const QString &title, const QString &ticket = {}, const QString &notes = {})
{
    Json task = {{"id", "t1"}, {"title", title.toStdString()}, {"completed", false}, {"labels", Json::array()}};
    if (!ticket.isEmpty())
        task["ticket"] = ticket.toStdString();
    Json day = {{"dayType", "work"}, {"inOffice", false}, {"tasks", Json::array({task})},
                {"blockers", Json::array()}, {"questions", Json::array()}};
    if (!notes.isEmpty())
        day["notes"] = notes.toStdString();
    return day;
}

ListedRecord listed(const std::string &id, const Json &record)
{
    return {id, RecordDoc::fromJson(record)};
}

// The bold spans of the snippets of every hit, joined by "|".
QString highlighted(const SearchIndex &index, const SearchIndex::DayHits &hits, const SearchQuery &query)
{
    QStringList bold;
    for (std::uint32_t field : hits.fields) {
        const QString rich = searchSnippet(index.textOf(index.field(field)), query, 200);
        for (qsizetype at = rich.indexOf("<b>"); at >= 0; at = rich.indexOf("<b>", at + 1))
            bold << rich.mid(at + 3, rich.indexOf("</b>", at) - at - 3);
    }
    return bold.join('|');
}

void replaceRecord(const UiFixture &f, const std::string &id, const Json &record)
{
    const std::filesystem::path temporary = f.store.database() / "days" / ("." + id + ".json.part");
    TempStore::writeFile(temporary, record.dump());
    std::filesystem::rename(temporary, f.recordFile("days", id));
}

} // namespace

void TestSearch::initTestCase()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    QVERIFY(U_SUCCESS(status));
}

void TestSearch::matching_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    // The text's matches as highlighted (bold), "|" between; "" when the
    // day is not found.
    QTest::addColumn<QString>("found");

    QTest::newRow("accent dropped") << "Café au lait" << "cafe" << "Café";
    QTest::newRow("accent typed") << "CAFE" << "café" << "CAFE";
    QTest::newRow("decomposed accent") << QString::fromUtf8("Cafe\xCC\x81") << "café" << QString::fromUtf8("Cafe\xCC\x81");
    QTest::newRow("full-width letters") << QString::fromUtf8("\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3 plan") << "abc"
                                        << QString::fromUtf8("\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3");
    QTest::newRow("Turkish dotted capital I") << "İstanbul trip" << "istanbul" << "İstanbul";
    QTest::newRow("Turkish dotless i") << "Diyarbakır office" << "DIYARBAKIR" << "Diyarbakır";
    QTest::newRow("German sharp s") << "Straße sperren" << "strasse" << "Straße";
    QTest::newRow("German capital sharp s") << "STRAẞE" << "straße" << "STRAẞE";
    QTest::newRow("Greek final sigma") << "ΟΔΥΣΣΕΥΣ returns" << "οδυσσευς" << "ΟΔΥΣΣΕΥΣ";
    QTest::newRow("Greek accents") << "Σίσυφος" << "σισυφοσ" << "Σίσυφος";
    QTest::newRow("Arabic") << "اجتماع مع الفريق" << "الفريق" << "الفريق";
    QTest::newRow("Arabic vowel marks") << "مَرْحَبًا بكم" << "مرحبا" << "مَرْحَبًا";
    QTest::newRow("Hebrew points") << "שָׁלוֹם לכולם" << "שלום" << "שָׁלוֹם";
    QTest::newRow("Hebrew prefix") << "פגישה חשובה" << "חשו" << "חשובה";
    QTest::newRow("ideographs in a row") << "東京都の会議" << "東京" << "東京";
    QTest::newRow("ideographs out of order") << "東京都の会議" << "京東" << "";
    QTest::newRow("one ideograph") << "東京都の会議" << "議" << "議";
    QTest::newRow("kana run") << "カタカナ表記" << "カナ" << "カナ";
    QTest::newRow("emoji") << "Release 🚀 today" << "🚀" << "🚀";
    QTest::newRow("emoji with skin tone") << "Ship it 👍🏽" << "👍" << "👍🏽";
    QTest::newRow("emoji presentation selector") << "❤️ team" << "❤" << "❤️";
    QTest::newRow("emoji joined") << "Pairing 👩‍💻 session" << "👩‍💻" << "👩‍💻";
    QTest::newRow("emoji not there") << "Release 🚀 today" << "🔥" << "";
    QTest::newRow("flag") << "Trip 🇩🇪 booked" << "🇩🇪" << "🇩🇪";
    QTest::newRow("ticket as typed") << "Fix ABC-123 now" << "abc-123" << "ABC-123";
    QTest::newRow("ticket project") << "Fix ABC-123 now" << "ABC" << "ABC-123";
    QTest::newRow("ticket number") << "Fix ABC-123 now" << "123" << "123";
    QTest::newRow("ticket prefix") << "Fix ABC-123 now" << "abc-12" << "ABC-123";
    QTest::newRow("another ticket") << "Fix ABC-123 now" << "abc-124" << "";
    QTest::newRow("ticket with en dash") << "Fix ABC–123 now" << "abc-123" << "ABC–123";
    QTest::newRow("word prefix") << "Release notes" << "rel" << "Release";
    QTest::newRow("inside a word is no match") << "Release notes" << "lease" << "";
    QTest::newRow("words in any order") << "Release notes draft" << "notes release" << "Release|notes";
    QTest::newRow("quotes are text") << "Read \"quoted\" words" << "\"quoted\"" << "quoted";
    QTest::newRow("OR is a word") << "Plan A or B" << "Z OR B" << "";
    QTest::newRow("OR found as a word") << "Plan A or B" << "OR" << "or";
    QTest::newRow("minus excludes nothing") << "draft notes" << "-draft" << "draft";
    QTest::newRow("star is no wildcard") << "Release notes" << "rel*" << "Release";
    QTest::newRow("star inside") << "Release notes" << "re*se" << "";
    QTest::newRow("apostrophe word") << "don't wait" << "don't" << "don't";
    QTest::newRow("only punctuation") << "Release notes" << "*** \"\" --" << "";
    QTest::newRow("nothing typed") << "Release notes" << "" << "";
}

void TestSearch::matching()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    SearchIndex index;
    index.update({listed("2025-03-14", dayWith(text))});
    const SearchQuery query = SearchQuery::parse(typed);
    const std::vector<SearchIndex::DayHits> hits = index.search(query);
    QCOMPARE(hits.size(), found.isEmpty() ? 0u : 1u);
    if (!found.isEmpty())
        QCOMPARE(highlighted(index, hits.front(), query), found);
}

void TestSearch::oddInputEnds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("days");

    QTest::newRow("spaces") << "   \t\n" << 0;
    QTest::newRow("quote alone") << "\"" << 0;
    QTest::newRow("unbalanced brackets") << "((ab" << 1;
    QTest::newRow("lone high surrogate between words") << QString("ab") + QChar(0xD800) + "cd" << 1;
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC00)) << 0;
    QTest::newRow("surrogates reversed") << QString("ab") + QChar(0xDC00) + QChar(0xD800) << 1;
    QTest::newRow("nul inside") << QString("ab") + QChar(0) + "cd" << 1;
    QTest::newRow("combining mark alone") << QString::fromUtf8("\xCC\x81") << 0;
    QTest::newRow("zero-width joiner alone") << QString::fromUtf8("\xE2\x80\x8D") << 0;
    QTest::newRow("very long word") << QString(100000, 'a') << 0;
    QTest::newRow("very many words") << QString("ab cd ").repeated(20000) << 1;
    QTest::newRow("a word after the part read") << QString(" ").repeated(SearchQuery::maxLength) + "zz" << 0;
}

// Whatever is typed, the search answers; the part that has words finds them.
void TestSearch::oddInputEnds()
{
    QFETCH(QString, typed);
    QFETCH(int, days);
    SearchIndex index;
    index.update({listed("2025-03-14", dayWith("ab cd"))});
    QCOMPARE(static_cast<int>(index.search(SearchQuery::parse(typed)).size()), days);
}

// Every word has to be in the day, in any of its fields.
void TestSearch::everyWordInOneDay()
{
    SearchIndex index;
    index.update({listed("2025-03-13", dayWith("Release checklist", "ABC-1")),
                  listed("2025-03-14", dayWith("Release", {}, "Talked about the checklist")),
                  listed("2025-03-15", dayWith("Checklist only"))});
    std::vector<SearchIndex::DayHits> hits = index.search(SearchQuery::parse(u"release checklist"));
    QCOMPARE(hits.size(), 2u);
    QCOMPARE(index.dateIdOf(hits[0].day), "2025-03-14");
    QCOMPARE(hits[0].fields.size(), 2u); // the title and the notes
    QCOMPARE(index.dateIdOf(hits[1].day), "2025-03-13");
    QCOMPARE(index.field(hits[1].fields[0]).kind, SearchIndex::FieldKind::Title);
    hits = index.search(SearchQuery::parse(u"abc-1 checklist"));
    QCOMPARE(hits.size(), 1u);
    QCOMPARE(index.field(hits[0].fields[1]).kind, SearchIndex::FieldKind::Ticket);
}

void TestSearch::labelsByTheirNames()
{
    Json day = dayWith("Plan");
    day["tasks"][0]["labels"] = Json::array({"l-1"});
    SearchIndex index;
    index.update({listed("2025-03-14", day), listed("2025-03-15", dayWith("Other"))});
    index.setLabels({{"l-1", "Urgent review"}, {"l-2", "Team"}});
    std::vector<SearchIndex::DayHits> hits = index.search(SearchQuery::parse(u"urg"));
    QCOMPARE(hits.size(), 1u);
    QCOMPARE(index.textOf(index.field(hits[0].fields[0])), "Urgent review");
    QCOMPARE(index.itemIdOf(index.field(hits[0].fields[0])), "t1");
    QVERIFY(index.search(SearchQuery::parse(u"team")).empty());
    // Renamed: found by its new name only.
    index.setLabels({{"l-1", "Blocking"}});
    QVERIFY(index.search(SearchQuery::parse(u"urgent")).empty());
    QCOMPARE(index.search(SearchQuery::parse(u"blocking")).size(), 1u);
}

void TestSearch::filters_data()
{
    QTest::addColumn<QString>("dayType");
    QTest::addColumn<QString>("office");
    QTest::addColumn<QStringList>("labelIds");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("days");

    QTest::newRow("none") << "" << "" << QStringList() << "" << "" << QStringList{"2025-03-16", "2025-03-15", "2025-03-14"};
    QTest::newRow("sick days") << "sick" << "" << QStringList() << "" << "" << QStringList{"2025-03-15"};
    QTest::newRow("work days") << "work" << "" << QStringList() << "" << "" << QStringList{"2025-03-16", "2025-03-14"};
    QTest::newRow("in the office") << "" << "office" << QStringList() << "" << "" << QStringList{"2025-03-14"};
    QTest::newRow("remote") << "" << "remote" << QStringList() << "" << "" << QStringList{"2025-03-16", "2025-03-15"};
    QTest::newRow("a label") << "" << "" << QStringList{"l-2"} << "" << "" << QStringList{"2025-03-16"};
    QTest::newRow("either label") << "" << "" << QStringList{"l-1", "l-2"} << "" << ""
                                  << QStringList{"2025-03-16", "2025-03-14"};
    QTest::newRow("from") << "" << "" << QStringList() << "2025-03-15" << "" << QStringList{"2025-03-16", "2025-03-15"};
    QTest::newRow("range of one day") << "" << "" << QStringList() << "2025-03-15" << "2025-03-15"
                                      << QStringList{"2025-03-15"};
    QTest::newRow("all together") << "work" << "remote" << QStringList{"l-2"} << "2025-03-01" << "2025-03-31"
                                  << QStringList{"2025-03-16"};
}

void TestSearch::filters()
{
    QFETCH(QString, dayType);
    QFETCH(QString, office);
    QFETCH(QStringList, labelIds);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, days);
    Json office14 = dayWith("Review");
    office14["inOffice"] = true;
    office14["tasks"][0]["labels"] = Json::array({"l-1"});
    Json sick15 = dayWith("Review");
    sick15["dayType"] = "sick";
    Json remote16 = dayWith("Review");
    remote16["tasks"][0]["labels"] = Json::array({"l-2"});
    SearchIndex index;
    index.update({listed("2025-03-14", office14), listed("2025-03-15", sick15), listed("2025-03-16", remote16)});
    SearchIndex::Filter filter;
    filter.dayType = dayType;
    if (!office.isEmpty())
        filter.inOffice = office == "office";
    filter.labelIds = labelIds;
    filter.from = from;
    filter.to = to;
    QStringList found;
    for (const SearchIndex::DayHits &hits : index.search(SearchQuery::parse(u"review"), filter))
        found << index.dateIdOf(hits.day);
    QCOMPARE(found, days);
}

void TestSearch::resultsNewestFirstAndNamedByDate()
{
    UiFixture f;
    f.store.configure();
    f.putRecord("days", "2024-07-16", dayWith("Deploy the <b>build</b>", "OPS-7").dump());
    f.putRecord("days", "2024-07-18", dayWith("Deploy again").dump());
    f.putRecord("days", "2024-07-17", dayWith("Nothing here").dump());
    SearchModel model(f.writes, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(model.ready(), 5000);
    model.setQuery("deploy");
    QCOMPARE(model.count(), 2);
    QCOMPARE(model.data(model.index(0), SearchModel::DateIdRole).toString(), "2024-07-18");
    QCOMPARE(model.data(model.index(1), SearchModel::DateIdRole).toString(), "2024-07-16");
    QCOMPARE(model.data(model.index(1), SearchModel::AccessibleNameRole).toString(),
             "Tuesday, July 16, 2024, 1 match: Task: Deploy the <b>build</b>");
    const QVariantMap match = model.data(model.index(1), SearchModel::MatchesRole).toList().front().toMap();
    // The record's own markup is shown as text.
    QCOMPARE(match.value("text").toString(), "<b>Deploy</b> the &lt;b&gt;build&lt;/b&gt;");
    QCOMPARE(model.target(1), (QVariantMap{{"dateId", "2024-07-16"}, {"list", "tasks"}, {"itemId", "t1"}}));
    model.setQuery("ops-7");
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.data(model.index(0), SearchModel::AccessibleNameRole).toString(),
             "Tuesday, July 16, 2024, 1 match: Ticket: OPS-7 · Deploy the <b>build</b>");
    QCOMPARE(model.summary(), "1 day");
    model.setQuery("zzz");
    QCOMPARE(model.summary(), "No day matches.");
}

void TestSearch::followsTheFolderOnDisk_data()
{
    QTest::addColumn<bool>("polling");
    QTest::newRow("watched") << false;
    QTest::newRow("removed and written back") << true;
}

// A record replaced behind the program's back (a sync client renaming
// another computer's version over it) is found by its new text.
void TestSearch::followsTheFolderOnDisk()
{
    QFETCH(bool, polling);
    UiFixture f;
    f.store.configure();
    f.putRecord("days", "2025-03-14", dayWith("Old words").dump());
    FakeColorScheme scheme;
    AppContext app(f.commands, scheme);
    app.start();
    morvanta::testing::waitIdle(app.client());
    SearchModel model(app.writes(), &app.settings());
    QTRY_VERIFY_WITH_TIMEOUT(model.ready(), 5000);
    model.setQuery("fresh");
    QCOMPARE(model.count(), 0);
    if (polling) {
        std::filesystem::remove(f.recordFile("days", "2025-03-14"));
        model.setQuery("old");
        QTRY_COMPARE_WITH_TIMEOUT(model.count(), 0, 2000);
        model.setQuery("fresh");
    }
    replaceRecord(f, "2025-03-14", dayWith("Fresh words"));
    QTRY_COMPARE_WITH_TIMEOUT(model.count(), 1, 2000);
    model.setQuery("old");
    QCOMPARE(model.count(), 0);
    // A new day.
    replaceRecord(f, "2025-03-15", dayWith("Fresh again"));
    model.setQuery("fresh");
    QTRY_COMPARE_WITH_TIMEOUT(model.count(), 2, 2000);
}

// What this program writes is found as soon as it is on disk.
void TestSearch::findsThisProgramsWritesAtOnce()
{
    UiFixture f;
    f.store.configure();
    f.putRecord("days", "2025-03-14", dayWith("Old words").dump());
    SearchModel model(f.writes, nullptr); // no folder followed: only the writes tell
    QTRY_VERIFY_WITH_TIMEOUT(model.ready(), 5000);
    model.setQuery("written");
    QCOMPARE(model.count(), 0);
    const int loads = DaySearch::of(f.writes).loads();
    f.writes.dbSet("days", "2025-03-14", dayWith("Written here"), nullptr, {});
    f.waitIdle();
    QVERIFY(DaySearch::of(f.writes).loads() > loads);
    QCOMPARE(model.count(), 1);
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
