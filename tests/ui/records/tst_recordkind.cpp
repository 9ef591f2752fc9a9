#include "ui/records/RecordKind.h"

#include <QTest>

using morvanta::classifyRecordId;
using morvanta::RecordClass;
using morvanta::RecordKind;

Q_DECLARE_METATYPE(morvanta::RecordKind)

class TestRecordKind : public QObject {
    Q_OBJECT
private slots:
    void classify_data();
    void classify();
};

void TestRecordKind::classify_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<QString>("dateId");

    const auto day = RecordKind::Day;
    const auto copy = RecordKind::Copy;
    const auto other = RecordKind::Other;

    QTest::newRow("day") << "2025-01-09" << day << "2025-01-09";
    QTest::newRow("leap day of a leap year") << "2024-02-29" << day << "2024-02-29";
    QTest::newRow("last day of the year") << "1999-12-31" << day << "1999-12-31";

    // What the sync clients leave beside a record.
    QTest::newRow("sync-conflict") << "2025-01-09.sync-conflict-20250110-101010-ABCDEFG" << copy << "2025-01-09";
    QTest::newRow("conflicted copy") << "2025-01-10 (conflicted copy 2025-01-11 101010)" << copy << "2025-01-10";
    QTest::newRow("someone's conflicted copy") << "2025-01-13 (Laptop's conflicted copy 2025-01-14)" << copy
                                               << "2025-01-13";
    QTest::newRow("SFConflict") << "2025-01-13 (SFConflict me@example.org 2025-01-14-10-10-10)" << copy
                                << "2025-01-13";
    QTest::newRow("computer name") << "2025-01-13-DESKTOP-4F2K9" << copy << "2025-01-13";
    QTest::newRow("numbered, space") << "2025-01-13 2" << copy << "2025-01-13";
    QTest::newRow("numbered, brackets") << "2025-01-13 (1)" << copy << "2025-01-13";
    QTest::newRow("leap day copy") << "2024-02-29 (1)" << copy << "2024-02-29";
    QTest::newRow("unicode suffix") << QStringLiteral("2025-01-13 (Zoë’s conflicted copy 🙂)") << copy
                                    << "2025-01-13";
    QTest::newRow("anything after the date") << "2025-01-091" << copy << "2025-01-09";

    // Not days and not copies.
    QTest::newRow("day that does not exist") << "2025-02-30" << other << QString();
    QTest::newRow("leap day of a common year") << "2025-02-29" << other << QString();
    QTest::newRow("copy of a leap day of a common year") << "2025-02-29 (1)" << other << QString();
    QTest::newRow("month 13") << "2025-13-01" << other << QString();
    QTest::newRow("month 13, copy") << "2025-13-01.sync-conflict-20250110-101010-ABCDEFG" << other << QString();
    QTest::newRow("day 00") << "2025-01-00" << other << QString();
    QTest::newRow("short fields") << "2025-1-5" << other << QString();
    QTest::newRow("short fields, then more") << "2025-1-5 (conflicted copy)" << other << QString();
    QTest::newRow("no dashes") << "20250105" << other << QString();
    QTest::newRow("slashes") << "2025/01/05" << other << QString();
    QTest::newRow("full-width digits") << QStringLiteral("２０２５-01-05") << other << QString();
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("٢٠٢٥-٠١-٠٥") << other << QString();
    QTest::newRow("sign") << "+025-01-05" << other << QString();
    QTest::newRow("space before the date") << " 2025-01-05" << other << QString();
    QTest::newRow("prefix before the date") << "copy of 2025-01-05" << other << QString();
    QTest::newRow("label") << "team-sync" << other << QString();
    QTest::newRow("empty") << "" << other << QString();
}

void TestRecordKind::classify()
{
    QFETCH(QString, id);
    QFETCH(RecordKind, kind);
    QFETCH(QString, dateId);
    const RecordClass got = classifyRecordId(id);
    QCOMPARE(got.kind, kind);
    QCOMPARE(got.dateId, dateId);
}

QTEST_GUILESS_MAIN(TestRecordKind)
#include "tst_recordkind.moc"
