#include "host/FakeColorScheme.h"
#include "storage/RecordStore.h"
#include "support/JsonCompare.h"
#include "support/UiFixture.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/EngineServices.h"
#include "ui/frame/Router.h"
#include "ui/history/AddDayForm.h"
#include "ui/records/DateFormat.h"
#include "ui/history/DeleteDayAction.h"
#include "ui/history/HistoryModel.h"
#include "ui/history/ReportsModel.h"
#include "ui/records/UseDays.h"

#include "../ModelRows.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <unicode/locid.h>

#include <filesystem>

Q_IMPORT_QML_PLUGIN(MorvantaPlugin)

using namespace morvanta;
using morvanta::testing::UiFixture;
using morvanta::testing::waitIdle;

namespace {

Json emptyDay(bool inOffice)
{
    return Json{{"inOffice", inOffice}, {"dayType", "work"}, {"tasks", Json::array()},
                {"blockers", Json::array()}, {"questions", Json::array()}};
}

void store(const std::string &id, const Json &record)
{
    const Outcome written = RecordStore::dbSet("days", id, record);
    QVERIFY2(written.ok, written.error.c_str());
}

QStringList ids(const std::vector<DaySummary> &days)
{
    QStringList out;
    for (const DaySummary &d : days)
        out << d.id;
    return out;
}

std::filesystem::path dayFile(const UiFixture &f, const std::string &id)
{
    return f.recordFile("days", id);
}

} // namespace

class TestHistoryStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void useDaysNewestFirstWithSummaries();
    void useDaysEmptyStore();
    void useDaysBrokenRecordIsSetAside();
    void useDaysReloadKeepsListUntilReplaced();
    void deleteDayThenReload();
    void deleteDayFailureDoesNotReload();
    void historyFollowsDeletion();

    void addDayWritesOfficeRecordAndReplacesPage();
    void addDayRefusesDuplicate();
    void addDayNeedsACompleteDate_data();
    void addDayNeedsACompleteDate();
    void addDayStoreFailureKeepsForm();
    void deleteFromDayPage();

    void qmlFacing();
};

void TestHistoryStore::initTestCase()
{
    // Month names in the report rows are those of US English.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    QVERIFY(U_SUCCESS(status));
}

void TestHistoryStore::useDaysNewestFirstWithSummaries()
{
    UiFixture f;
    f.store.configure();
    store("2025-01-06", Json{{"inOffice", true},
                             {"tasks", Json::array({Json{{"id", "a"}, {"title", "x"}, {"completed", true}, {"labels", Json::array()}},
                                                    Json{{"id", "b"}, {"title", "y"}, {"completed", false}, {"labels", Json::array()}},
                                                    Json{{"id", "c"}, {"title", "z"}, {"labels", Json::array()}}})},
                             {"blockers", Json::array({Json{{"id", "d"}, {"title", "w"}}})},
                             {"questions", Json::array()},
                             {"notes", "  \n "}});
    store("2025-03-01", Json{{"tasks", Json::array()}, {"blockers", Json::array()}, {"questions",
                             Json::array({Json{{"id", "q"}, {"title", "why"}}})}, {"notes", " remember "}});
    store("2024-12-31", emptyDay(false));

    UseDays days(f.writes);
    QVERIFY(days.loading());
    QVERIFY(days.summaries().empty());
    QSignalSpy loading(&days, &UseDays::loadingChanged);
    f.waitIdle();
    QVERIFY(!days.loading());
    QCOMPARE(loading.count(), 1);
    QCOMPARE(ids(days.summaries()), (QStringList{"2025-03-01", "2025-01-06", "2024-12-31"}));

    const DaySummary &march = days.summaries()[0];
    QVERIFY(!march.inOffice.has_value());
    QCOMPARE(march.questionCount, 1);
    QVERIFY(march.hasNotes);
    const DaySummary &january = days.summaries()[1];
    QCOMPARE(january, (DaySummary{"2025-01-06", true, 3, 1, 1, 0, false}));
    QCOMPARE(days.summaries()[2].inOffice, std::optional<bool>(false));

    // What QML sees.
    const QVariantMap first = modelRow(*days.days(), 0);
    QCOMPARE(first.value("dateId").toString(), QStringLiteral("2025-03-01"));
    QVERIFY(!first.contains("inOffice"));
    QCOMPARE(modelRow(*days.days(), 1).value("completedTaskCount").toInt(), 1);
}

void TestHistoryStore::useDaysEmptyStore()
{
    UiFixture f;
    f.store.configure();
    UseDays days(f.writes);
    f.waitIdle();
    QVERIFY(!days.loading());
    QCOMPARE(days.days()->rowCount(), 0);
}

void TestHistoryStore::useDaysBrokenRecordIsSetAside()
{
    UiFixture f;
    f.store.configure();
    store("2025-01-06", emptyDay(true));
    store("2025-01-07", Json{{"inOffice", true}, {"tasks", Json::array()}, {"blockers", Json::array()}});

    // A record without its questions is set aside; the others show.
    UseDays days(f.writes);
    f.waitIdle();
    QVERIFY(!days.loading());
    QCOMPARE(ids(days.summaries()), QStringList{"2025-01-06"});
    QCOMPARE(days.unreadable(),
             (std::vector<UnreadableRecord>{{"2025-01-07.json", "day record 2025-01-07 has no list questions"}}));

    // Mended, it comes back; a later broken record goes aside in its turn.
    store("2025-01-07", emptyDay(false));
    store("2025-01-08", Json{{"inOffice", true}, {"blockers", Json::array()}, {"questions", Json::array()}});
    bool answered = false;
    days.reload([&](const Outcome &outcome) {
        answered = true;
        QVERIFY(outcome.ok);
    });
    f.waitIdle();
    QVERIFY(answered);
    QCOMPARE(ids(days.summaries()), (QStringList{"2025-01-07", "2025-01-06"}));
    QCOMPARE(days.unreadable(),
             (std::vector<UnreadableRecord>{{"2025-01-08.json", "day record 2025-01-08 has no list tasks"}}));
}

void TestHistoryStore::useDaysReloadKeepsListUntilReplaced()
{
    UiFixture f;
    f.store.configure();
    store("2025-01-06", emptyDay(true));
    UseDays days(f.writes);
    f.waitIdle();
    QSignalSpy loading(&days, &UseDays::loadingChanged);

    store("2025-01-09", emptyDay(false));
    days.reload(UseDays::Done{});
    // Until the answer arrives the old list stays and loading stays false.
    QCOMPARE(ids(days.summaries()), QStringList{"2025-01-06"});
    QVERIFY(!days.loading());
    f.waitIdle();
    QCOMPARE(ids(days.summaries()), (QStringList{"2025-01-09", "2025-01-06"}));
    QCOMPARE(loading.count(), 0);
}

void TestHistoryStore::deleteDayThenReload()
{
    UiFixture f;
    f.store.configure();
    store("2025-01-06", emptyDay(true));
    store("2025-01-07", emptyDay(false));
    UseDays days(f.writes);
    f.waitIdle();

    QStringList listWhenDone;
    bool ok = false;
    days.deleteDay(QStringLiteral("2025-01-07"), [&](const Outcome &outcome) {
        ok = outcome.ok;
        listWhenDone = ids(days.summaries()); // completes after the reload
    });
    f.waitIdle();
    QVERIFY(ok);
    QCOMPARE(listWhenDone, QStringList{"2025-01-06"});
    QVERIFY(!std::filesystem::exists(dayFile(f, "2025-01-07")));
    QVERIFY(std::filesystem::exists(dayFile(f, "2025-01-06")));
}

void TestHistoryStore::deleteDayFailureDoesNotReload()
{
    UiFixture f;
    f.store.configure();
    store("2025-01-06", emptyDay(true));
    UseDays days(f.writes);
    f.waitIdle();

    QSignalSpy changed(&days, &UseDays::daysChanged);
    Outcome result;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to delete day: .*"));
    days.deleteDay(QStringLiteral("../2025-01-06"), [&](const Outcome &outcome) { result = outcome; });
    f.waitIdle();
    QVERIFY(!result.ok);
    QVERIFY(!result.error.empty());
    QCOMPARE(changed.count(), 0);
    QVERIFY(std::filesystem::exists(dayFile(f, "2025-01-06")));
}

void TestHistoryStore::historyFollowsDeletion()
{
    // The History list on page 2 goes back to page 1 when the list is
    // reloaded after a deletion, and no longer shows the day.
    UiFixture f;
    f.store.configure();
    for (int i = 1; i <= 12; ++i)
        store(dateIdOf(QDate(2025, 1, i)).toStdString(), emptyDay(i % 2 == 0));
    UseDays days(f.writes);
    HistoryModel history;
    connect(&days, &UseDays::daysChanged, &history, [&] { history.setSummaries(days.summaries()); });
    f.waitIdle();
    QCOMPARE(history.pageCount(), 2);
    history.older();
    QCOMPARE(history.pageIndex(), 1);

    days.deleteDay(QStringLiteral("2025-01-12"), UseDays::Done{});
    f.waitIdle();
    QCOMPARE(history.pageIndex(), 0);
    QCOMPARE(history.shownCount(), 11);
    QCOMPARE(history.data(history.index(0), HistoryModel::DateIdRole).toString(), QStringLiteral("2025-01-11"));
}

void TestHistoryStore::addDayWritesOfficeRecordAndReplacesPage()
{
    UiFixture f;
    f.store.configure();
    Router router;
    router.navigate(QStringLiteral("/history"));
    router.navigate(QStringLiteral("/history/new"));

    AddDayForm form(f.writes, router);
    QCOMPARE(form.date(), todayDateId());
    QCOMPARE(form.dayType(), QStringLiteral("work"));
    QVERIFY(form.error().isEmpty());
    QVERIFY(form.canSubmit());

    form.setDate(QStringLiteral("2025-03-10"));
    form.setDayType(QStringLiteral("sick"));
    QSignalSpy added(&form, &AddDayForm::added);
    form.submit();
    QVERIFY(form.busy());
    QVERIFY(!form.canSubmit());
    form.submit(); // a second press while the first runs does nothing
    f.waitIdle();
    QCOMPARE(added.count(), 1);
    QVERIFY(!form.busy());

    QCOMPARE(f.recordBytes("days", "2025-03-10"),
             std::string("{\n  \"blockers\": [],\n  \"dayType\": \"sick\",\n  \"inOffice\": true,\n"
                         "  \"questions\": [],\n  \"tasks\": []\n}"));
    QCOMPARE(router.path(), QStringLiteral("/history/2025-03-10"));
    QCOMPARE(router.entries(), (QStringList{"/", "/history", "/history/2025-03-10"}));
}

void TestHistoryStore::addDayRefusesDuplicate()
{
    UiFixture f;
    f.store.configure();
    const Json existing = Json{{"inOffice", false}, {"dayType", "work"}, {"tasks", Json::array()},
                               {"blockers", Json::array()}, {"questions", Json::array()}, {"notes", "keep me"}};
    store("2025-03-14", existing);
    const std::string before = f.recordBytes("days", "2025-03-14");
    Router router;
    router.navigate(QStringLiteral("/history/new"));

    AddDayForm form(f.writes, router);
    form.setDate(QStringLiteral("2025-03-14"));
    form.setDayType(QStringLiteral("annual-leave"));
    form.submit();
    f.waitIdle();
    QCOMPARE(form.error(), QStringLiteral("This day already exists. You cannot add a duplicate day."));
    QCOMPARE(f.recordBytes("days", "2025-03-14"), before);
    QCOMPARE(router.path(), QStringLiteral("/history/new"));
    // The form keeps what was entered.
    QCOMPARE(form.date(), QStringLiteral("2025-03-14"));
    QCOMPARE(form.dayType(), QStringLiteral("annual-leave"));

    form.setDayType(QStringLiteral("work")); // the type does not clear the message
    QVERIFY(!form.error().isEmpty());
    form.setDate(QStringLiteral("2025-03-13")); // the date does
    QVERIFY(form.error().isEmpty());

    // A refusal that arrives after the date was changed is not shown.
    form.setDate(QStringLiteral("2025-03-14"));
    form.submit();
    form.setDate(QStringLiteral("2025-03-15"));
    f.waitIdle();
    QVERIFY(form.error().isEmpty());
}

void TestHistoryStore::addDayNeedsACompleteDate_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("problem");
    const QString none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("incomplete") << "2025-03-" << none;
    QTest::newRow("no such day") << "2025-02-30" << AddDayForm::NoSuchDateText;
    QTest::newRow("no 29 February") << "2026-02-29" << AddDayForm::NoSuchDateText;
    QTest::newRow("no such month") << "2025-13-01" << AddDayForm::NoSuchDateText;
    QTest::newRow("day zero") << "2025-03-00" << AddDayForm::NoSuchDateText;
    QTest::newRow("not a Date id") << "2025-3-1" << none;
}

void TestHistoryStore::addDayNeedsACompleteDate()
{
    QFETCH(QString, date);
    QFETCH(QString, problem);
    UiFixture f;
    f.store.configure();
    Router router;
    AddDayForm form(f.writes, router);
    QVERIFY(form.dateProblem().isEmpty());
    QSignalSpy can(&form, &AddDayForm::canSubmitChanged);
    QSignalSpy dateChanged(&form, &AddDayForm::dateChanged);
    form.setDate(date);
    QCOMPARE(dateChanged.count(), 1);
    QCOMPARE(form.dateProblem(), problem);
    // An incomplete date takes the button away; a date that names no day
    // keeps it, beside the problem, and a press writes nothing.
    QCOMPARE(form.canSubmit(), !problem.isEmpty());
    QCOMPARE(can.count(), problem.isEmpty() ? 1 : 0);
    form.submit();
    QCOMPARE(f.client.pendingCount(), 0);
    f.waitIdle();
    QVERIFY(!std::filesystem::exists(f.store.database() / "days"));

    // A real date takes the problem away.
    form.setDate(QStringLiteral("2025-02-28"));
    QVERIFY(form.dateProblem().isEmpty());
    QVERIFY(form.canSubmit());
}

void TestHistoryStore::addDayStoreFailureKeepsForm()
{
    UiFixture f; // no settings: every record command fails
    Router router;
    router.navigate(QStringLiteral("/history/new"));
    AddDayForm form(f.writes, router);
    form.setDate(QStringLiteral("2025-03-10"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to check day.*Settings not configured"));
    form.submit();
    f.waitIdle();
    QVERIFY(form.error().isEmpty());
    QVERIFY(form.canSubmit());
    QCOMPARE(form.date(), QStringLiteral("2025-03-10"));
    QCOMPARE(router.path(), QStringLiteral("/history/new"));
}

void TestHistoryStore::deleteFromDayPage()
{
    UiFixture f;
    f.store.configure();
    store("2025-03-10", emptyDay(true));
    Router router;
    router.navigate(QStringLiteral("/history"));
    router.navigate(QStringLiteral("/history/2025-03-10"));
    DeleteDayAction action(f.writes, router);

    // A failure keeps the page and the record.
    QSignalSpy failed(&action, &DeleteDayAction::failed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to delete day.*"));
    action.run(QStringLiteral("../2025-03-10"));
    f.waitIdle();
    QCOMPARE(failed.count(), 1);
    QCOMPARE(router.path(), QStringLiteral("/history/2025-03-10"));

    action.run(QStringLiteral("2025-03-10"));
    QVERIFY(action.busy());
    action.run(QStringLiteral("2025-03-10")); // ignored while the first runs
    f.waitIdle();
    QVERIFY(!std::filesystem::exists(dayFile(f, "2025-03-10")));
    QCOMPARE(router.entries(), (QStringList{"/", "/history", "/history"}));
    QCOMPARE(failed.count(), 1);
}

void TestHistoryStore::qmlFacing()
{
    // The types as a screen uses them: UseDays takes the application's
    // store, its list feeds the History and Reports models through
    // bindings, and the callbacks of deleteDay arrive in QML.
    UiFixture f;
    f.store.configure();
    for (int i = 1; i <= 11; ++i)
        store(dateIdOf(QDate(2025, 1, i)).toStdString(), emptyDay(i <= 6 && i != 5));
    FakeColorScheme scheme;
    AppContext app(f.commands, scheme);
    QQmlEngine engine;
    engine.addImportPath("qrc:/");
    provideServices(engine, {&app});
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Morvanta
        QtObject {
            property UseDays useDays: UseDays {}
            // The day list's rows as the list of summaries that `days` takes.
            function summaries(days) {
                const list = [];
                for (let row = 0; row < days.count; ++row) {
                    const at = days.index(row, 0);
                    const day = {
                        id: days.data(at, DaySummaryModel.DateIdRole),
                        taskCount: days.data(at, DaySummaryModel.TaskCountRole),
                        completedTaskCount: days.data(at, DaySummaryModel.CompletedTaskCountRole),
                        blockerCount: days.data(at, DaySummaryModel.BlockerCountRole),
                        questionCount: days.data(at, DaySummaryModel.QuestionCountRole),
                        hasNotes: days.data(at, DaySummaryModel.HasNotesRole)
                    };
                    const inOffice = days.data(at, DaySummaryModel.InOfficeRole);
                    if (inOffice !== undefined)
                        day.inOffice = inOffice;
                    list.push(day);
                }
                return list;
            }
            property HistoryModel history: HistoryModel { days: summaries(useDays.days) }
            property ReportsModel reports: ReportsModel {
                days: summaries(useDays.days); daysTarget: 40; weekdaysTarget: 60
            }
            property ReportsModel listed: ReportsModel {
                dayList: useDays; daysTarget: 40; weekdaysTarget: 60
            }
            property AddDayForm form: AddDayForm {}
            property string percent: OfficeStats.formatPercent(1, 16)
            property var deleted: undefined
            function remove(id) { useDays.deleteDay(id, error => deleted = error) }
        }
    )", QUrl());
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *history = root->property("history").value<HistoryModel *>();
    auto *reports = root->property("reports").value<ReportsModel *>();
    auto *form = root->property("form").value<AddDayForm *>();
    auto *listed = root->property("listed").value<ReportsModel *>();
    QVERIFY(history && reports && form && listed);
    QCOMPARE(root->property("percent").toString(), QStringLiteral("6.3%"));
    QCOMPARE(form->date(), todayDateId());
    waitIdle(app.client());

    QCOMPARE(history->shownCount(), 11);
    QCOMPARE(history->pageText(), QStringLiteral("Page 1 of 2"));
    QCOMPARE(modelRow(*reports, 0).value("cells").toStringList(),
             (QStringList{"January 2025", "5/11", "45.5%", "13", "8", "17.4%", "14", "10"}));
    // The report that takes the summaries from the list itself agrees.
    QCOMPARE(modelRow(*listed, 0).value("cells"), modelRow(*reports, 0).value("cells"));

    history->older();
    QVERIFY(QMetaObject::invokeMethod(root.get(), "remove", Q_ARG(QVariant, QStringLiteral("2025-01-05"))));
    waitIdle(app.client());
    QCOMPARE(root->property("deleted"), QVariant(QString()));
    QCOMPARE(history->shownCount(), 10);
    QCOMPARE(history->pageIndex(), 0);
    QVERIFY(!history->hasPages());
    // Both reports follow the removal.
    QCOMPARE(modelRow(*listed, 0).value("cells").toStringList().value(1), QStringLiteral("5/10"));
    QCOMPARE(modelRow(*listed, 0).value("cells"), modelRow(*reports, 0).value("cells"));
}

QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
