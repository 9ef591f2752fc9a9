#include "support/JsonCompare.h"
#include "ui/records/BaseVersions.h"

#include <QTest>

using morvanta::Json;
namespace baseentry = morvanta::baseentry;

class TestBaseVersions : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
};

// Records in the rows: R the one both computers had, M this computer's
// change of it (a task), N another computer's change of R (notes), MN both.
namespace {
const char *R = R"({"tasks": [], "inOffice": false})";
const char *M = R"({"tasks": [{"id": "m", "title": "Mine"}], "inOffice": false})";
const char *M2 = R"({"tasks": [{"id": "m", "title": "Mine"}, {"id": "m2", "title": "Mine too"}], "inOffice": false})";
const char *N = R"({"tasks": [], "inOffice": false, "notes": "Theirs"})";
const char *MN = R"({"tasks": [{"id": "m", "title": "Mine"}], "inOffice": false, "notes": "Theirs"})";
const char *MNx = R"({"tasks": [{"id": "m", "title": "Mine"}], "inOffice": true, "notes": "Theirs"})";
const char *NEW = R"({"blockers": [], "dayType": "work", "inOffice": false, "questions": [], "tasks": []})";

QString entry(const char *base, const char *written)
{
    QString text = "{";
    if (base)
        text += QString("\"base\": %1").arg(base);
    if (written)
        text += QString("%1\"written\": %2").arg(base ? ", " : "", written);
    return text + "}";
}
} // namespace

void TestBaseVersions::rules_data()
{
    QTest::addColumn<QString>("rule");     // read, changing, created, written
    QTest::addColumn<QString>("entry");    // as kept; "" for none
    QTest::addColumn<QString>("first");    // the rule's record (changing: before)
    QTest::addColumn<QString>("second");   // changing: after
    QTest::addColumn<QString>("expected"); // the new entry; "" when it stays

    // A record read from disk.
    QTest::newRow("read, nothing kept: the base") << "read" << "" << R << "" << entry(R, nullptr);
    QTest::newRow("read, its id left out")
        << "read" << "" << R"({"id": "2025-03-14", "tasks": []})" << "" << R"({"base": {"tasks": []}})";
    QTest::newRow("read with a base kept: may be a side of a conflict") << "read" << entry(R, M) << N << "" << "";
    QTest::newRow("read, a write kept but no base") << "read" << entry(nullptr, M) << M << "" << entry(M, M);
    QTest::newRow("read of no record") << "read" << "" << "null" << "" << "";

    // A change about to be written.
    QTest::newRow("first change: what was shown is the base") << "changing" << "" << R << M << entry(R, M);
    QTest::newRow("a change after an earlier one of ours") << "changing" << entry(R, M) << M << M2 << entry(R, M2);
    QTest::newRow("after reads only: the latest is the base") << "changing" << entry(R, nullptr) << N << MN
                                                             << entry(N, MN);
    QTest::newRow("theirs holds our write: the new base") << "changing" << entry(R, M) << MN << MNx << entry(MN, MNx);
    QTest::newRow("theirs lacks our write: the base stays") << "changing" << entry(R, M) << N << MN << entry(R, MN);
    QTest::newRow("before is no record: nothing") << "changing" << entry(R, M) << "null" << M << "";

    // A record made here.
    QTest::newRow("made here: base and write") << "created" << "" << NEW << "" << entry(NEW, NEW);
    QTest::newRow("made again after a deletion") << "created" << entry(R, M) << NEW << "" << entry(NEW, NEW);

    // A write answered by the store.
    QTest::newRow("written: the base kept") << "written" << entry(R, M) << MN << "" << entry(R, MN);
    QTest::newRow("written as announced: nothing") << "written" << entry(R, M) << M << "" << "";
    QTest::newRow("written with nothing kept") << "written" << "" << M << "" << entry(nullptr, M);
}

void TestBaseVersions::rules()
{
    QFETCH(QString, rule);
    QFETCH(QString, entry);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, expected);

    const auto parse = [](const QString &text) { return text.isEmpty() ? Json() : Json::parse(text.toStdString()); };
    const Json kept = parse(entry);
    std::optional<Json> next;
    if (rule == "read")
        next = baseentry::afterRead(kept, parse(first));
    else if (rule == "changing")
        next = baseentry::beforeChange(kept, parse(first), parse(second));
    else if (rule == "created")
        next = baseentry::afterCreate(kept, parse(first));
    else
        next = baseentry::afterWrite(kept, parse(first));

    if (expected.isEmpty()) {
        QVERIFY2(!next, next ? next->dump().c_str() : "");
        return;
    }
    QVERIFY(next);
    QCOMPARE_JSON(*next, parse(expected));
    QCOMPARE_JSON(baseentry::baseOf(*next), parse(expected).value("base", Json()));
}

QTEST_GUILESS_MAIN(TestBaseVersions)
#include "tst_baseversions.moc"
