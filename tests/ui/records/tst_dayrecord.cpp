#include "support/EnvironmentVariable.h"
#include "support/JsonCompare.h"
#include "ui/day/DayItemModel.h"
#include "ui/records/DayRecord.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

using namespace morvanta;

namespace {

Json items(const QStringList &ids)
{
    Json out = Json::array();
    for (const QString &id : ids)
        out.push_back({{"id", id.toStdString()}, {"title", ("title " + id).toStdString()}});
    return out;
}

QStringList modelIds(const DayItemModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row), DayItemModel::ItemIdRole).toString();
    return out;
}

} // namespace

class TestDayRecord : public QObject {
    Q_OBJECT
private slots:
    void dateIds_data();
    void dateIds();
    void todayFollowsLocalCalendar_data();
    void todayFollowsLocalCalendar();

    void readsLeniently();

    void modelKeepsRows_data();
    void modelKeepsRows();
    void modelResetsWithoutIds();
    void modelRoles();
};

void TestDayRecord::dateIds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "2025-03-14" << true;
    QTest::newRow("leap day") << "2024-02-29" << true;
    QTest::newRow("no leap day") << "2025-02-29" << false;
    QTest::newRow("no such day") << "2025-04-31" << false;
    QTest::newRow("short month") << "2025-3-14" << false;
    QTest::newRow("trailing space") << "2025-03-14 " << false;
    QTest::newRow("word") << "new" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("slashes") << "2025/03/14" << false;
}

void TestDayRecord::dateIds()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const QDate date = parseDateId(text);
    QCOMPARE(date.isValid(), valid);
    if (valid)
        QCOMPARE(dateIdOf(date), text);
    QCOMPARE(dateIdOf(QDate(999, 1, 2)), QString("0999-01-02"));
    QCOMPARE(dateIdOf(QDate(2025, 12, 31)), QString("2025-12-31"));
}

void TestDayRecord::todayFollowsLocalCalendar_data()
{
    // POSIX zones: "XXX-14" is 14 hours ahead of UTC, "XXX+12" 12 hours
    // behind; at any moment at least one of them is on another date than UTC.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("offsetSeconds");
    QTest::newRow("UTC+14") << QByteArray("XXX-14") << 14 * 3600;
    QTest::newRow("UTC-12") << QByteArray("XXX+12") << -12 * 3600;
}

void TestDayRecord::todayFollowsLocalCalendar()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, offsetSeconds);
    testing::EnvironmentVariable override("TZ", zone);
    const QString before = dateIdOf(QDateTime::currentDateTimeUtc().addSecs(offsetSeconds).date());
    const QString today = todayDateId();
    const QString after = dateIdOf(QDateTime::currentDateTimeUtc().addSecs(offsetSeconds).date());
    QVERIFY2(today == before || today == after, qPrintable(today + " vs " + before));
    QVERIFY(parseDateId(today).isValid());
}

void TestDayRecord::readsLeniently()
{
    const Json stored = Json::parse(R"({"id": "other", "inOffice": "yes", "tasks": [
        {"id": "t1", "title": "A", "labels": ["x", 3, "y"], "completed": true, "ticket": "T-1", "mood": 1},
        "junk"], "blockers": {"not": "a list"}})");
    const DayRecord day = DayRecord::fromStored(stored, "2025-03-14");
    QCOMPARE(day.id(), QString("2025-03-14"));
    QVERIFY(!day.stored().contains("id"));
    QVERIFY(!day.inOffice());
    QCOMPARE(day.dayType(), QString("work"));
    QVERIFY(!day.hasDayType());
    QVERIFY(!day.notes());

    // The items as the day editor reads them: each list through its model.
    DayItemModel tasks;
    tasks.setItems(day.items(DayList::Tasks));
    QCOMPARE(tasks.rowCount(), 2);
    const auto task = [&](int row, DayItemModel::Role role) { return tasks.data(tasks.index(row), role); };
    QCOMPARE(task(0, DayItemModel::LabelsRole).toStringList(), QStringList({"x", "y"}));
    QVERIFY(task(0, DayItemModel::CompletedRole).toBool());
    QCOMPARE(task(0, DayItemModel::TicketRole).toString(), QString("T-1"));
    QCOMPARE(task(0, DayItemModel::EpicRole).toString(), QString());
    QCOMPARE(task(1, DayItemModel::ItemIdRole).toString(), QString());
    DayItemModel blockers;
    blockers.setItems(day.items(DayList::Blockers));
    QCOMPARE(blockers.rowCount(), 0);
    DayItemModel questions;
    questions.setItems(day.items(DayList::Questions));
    QCOMPARE(questions.rowCount(), 0);
}

void TestDayRecord::modelKeepsRows_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("move down") << QStringList{"a", "b", "c", "d"} << QStringList{"b", "c", "a", "d"};
    QTest::newRow("move up") << QStringList{"a", "b", "c", "d"} << QStringList{"a", "d", "b", "c"};
    QTest::newRow("remove middle") << QStringList{"a", "b", "c"} << QStringList{"a", "c"};
    QTest::newRow("append") << QStringList{"a", "b"} << QStringList{"a", "b", "c"};
    QTest::newRow("replace all") << QStringList{"a", "b"} << QStringList{"x", "y", "z"};
    QTest::newRow("reverse with insert and removal")
        << QStringList{"a", "b", "c", "d"} << QStringList{"d", "n", "c", "a"};
    QTest::newRow("to empty") << QStringList{"a", "b"} << QStringList{};
    QTest::newRow("from empty") << QStringList{} << QStringList{"a"};
}

void TestDayRecord::modelKeepsRows()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    DayItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setItems(items(before));
    QCOMPARE(modelIds(model), before);

    // Rows that stay must be the same rows afterwards (a reset would drop them).
    std::vector<std::pair<QString, QPersistentModelIndex>> kept;
    for (int row = 0; row < model.rowCount(); ++row)
        kept.emplace_back(before[row], QPersistentModelIndex(model.index(row)));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy counts(&model, &DayItemModel::countChanged);

    Json next = items(after);
    if (!next.empty())
        next[0]["title"] = "changed";
    model.setItems(next);

    QCOMPARE(modelIds(model), after);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(counts.count(), before.size() == after.size() ? 0 : 1);
    for (const auto &[id, index] : kept) {
        if (after.contains(id)) {
            QVERIFY2(index.isValid(), qPrintable(id));
            QCOMPARE(index.row(), after.indexOf(id));
        } else {
            QVERIFY2(!index.isValid(), qPrintable(id));
        }
    }
    if (!after.isEmpty())
        QCOMPARE(model.data(model.index(0), DayItemModel::TitleRole).toString(), QString("changed"));
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE_JSON(model.items()[static_cast<size_t>(row)], next[static_cast<size_t>(row)]);
}

void TestDayRecord::modelResetsWithoutIds()
{
    DayItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setItems(items({"a", "b"}));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // A repeated id cannot be followed row by row: the list is shown anew.
    model.setItems(Json::parse(R"([{"id": "a", "title": "1"}, {"id": "a", "title": "2"}, "junk"])"));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.data(model.index(1), DayItemModel::TitleRole).toString(), QString("2"));
    QCOMPARE(model.get(2), QVariantMap());
    model.setItems(items({"a"}));
    QCOMPARE(resets.count(), 2);
    QCOMPARE(modelIds(model), QStringList{"a"});
}

void TestDayRecord::modelRoles()
{
    DayItemModel model;
    model.setItems(Json::parse(R"([
        {"id": "t1", "title": "A", "completed": true, "labels": ["l2", "l1"], "ticket": "T-1", "epic": "E",
         "tracker": "tr", "notes": "n\nm", "extra": {"k": 1}},
        {"id": "t2", "title": "B", "labels": [], "completed": false}])"));
    const auto role = [&](int row, DayItemModel::Role r) { return model.data(model.index(row), r); };
    QCOMPARE(role(0, DayItemModel::CompletedRole).toBool(), true);
    QCOMPARE(role(0, DayItemModel::LabelsRole).toStringList(), QStringList({"l2", "l1"}));
    QCOMPARE(role(0, DayItemModel::NotesRole).toString(), QString("n\nm"));
    QCOMPARE(role(0, DayItemModel::TrackerRole).toString(), QString("tr"));
    QCOMPARE(role(1, DayItemModel::TicketRole).toString(), QString());
    QCOMPARE(role(1, DayItemModel::CompletedRole).toBool(), false);
    QCOMPARE(model.get(0).value("extra").toMap().value("k").toLongLong(), 1);
    QCOMPARE(model.indexOf("t2"), 1);
    QCOMPARE(model.indexOf("nope"), -1);
    const QHash<int, QByteArray> names = model.roleNames();
    QCOMPARE(names.value(DayItemModel::ItemIdRole), QByteArray("itemId"));
    QCOMPARE(names.value(DayItemModel::ItemRole), QByteArray("item"));
}

QTEST_GUILESS_MAIN(TestDayRecord)
#include "tst_dayrecord.moc"
