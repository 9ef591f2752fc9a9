#include "host/FakeColorScheme.h"
#include "support/EnvironmentVariable.h"
#include "support/JsonCompare.h"
#include "support/UiFixture.h"
#include "ui/setup/DatabaseFolder.h"
#include "ui/setup/OfficeTargetText.h"
#include "ui/setup/SettingsWriter.h"
#include "ui/frame/Router.h"
#include "ui/frame/SettingsContext.h"
#include "ui/frame/ThemeHolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

using namespace morvanta;
using morvanta::testing::EnvironmentVariable;
using morvanta::testing::TempStore;
using morvanta::testing::UiFixture;

namespace {

// The writers of the Settings screen over one temporary store: the theme
// holder, the shared settings context and a settings writer.
struct SettingsWorld : UiFixture {
    SettingsWorld() { store.configure(); }

    Json stored() const { return storedSettings(); }
    void seed(const char *record) const { store.writeSettings(record); }

    FakeColorScheme scheme;
    Router router;
    SettingsContext context{writes, router};
    ThemeHolder theme{writes, scheme};
    SettingsWriter writer{writes, &context};
};

// Runs `action` once, at the moment the label display write logs the record
// it is about to store: after that record was read, before it is written.
class WhenSavingLabelDisplay {
public:
    explicit WhenSavingLabelDisplay(std::function<void()> action)
    {
        s_action = std::move(action);
        s_previous = qInstallMessageHandler(&handle);
    }
    ~WhenSavingLabelDisplay()
    {
        qInstallMessageHandler(s_previous);
        s_action = {};
    }
    WhenSavingLabelDisplay(const WhenSavingLabelDisplay &) = delete;
    WhenSavingLabelDisplay &operator=(const WhenSavingLabelDisplay &) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_action && text.startsWith(QLatin1String("Saving label display setting:")))
            std::exchange(s_action, {})();
        s_previous(type, context, text);
    }
    static inline std::function<void()> s_action;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

class TestSettingsWrites : public QObject {
    Q_OBJECT
private slots:
    void quickSuccession_data();
    void quickSuccession();
    void writeKeepsAnotherComputersChange_data();
    void writeKeepsAnotherComputersChange();
    void writeKeyWithoutRecordWritesNothing();
    void writeFinishesAfterWriterIsGone();
    void saveDatabase_data();
    void saveDatabase();
    void databaseFolderChooseAndSave();
    void databaseFolderUnusableFolderChangesNothing();
    void databaseFolderTakesOnlyAbsolutePaths_data();
    void databaseFolderTakesOnlyAbsolutePaths();
    void databaseFolderSaveRefusesAStoredRelativePath();

    void readTarget_data();
    void readTarget();
    void targetText_data();
    void targetText();
    void storedTargetText_data();
    void storedTargetText();
    void stepTarget_data();
    void stepTarget();
};

void TestSettingsWrites::quickSuccession_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("theme, target, label display") << "TDL";
    QTest::newRow("label display, target, theme") << "LDT";
    QTest::newRow("target, theme, label display") << "DTL";
}

// Three controls used one right after another, none waiting for the store:
// each write reads the record before it writes, and none turns back
// another's change. The label display write refreshes the shared record
// and says so in the diagnostic log.
void TestSettingsWrites::quickSuccession()
{
    QFETCH(QString, order);
    SettingsWorld w;
    w.seed(R"({"database": {"url": "/data"}, "inOfficeTargetWeekdays": 40})");
    w.context.start();
    w.waitIdle();

    QTest::ignoreMessage(QtInfoMsg,
                         QRegularExpression(R"(^Saving label display setting: text \{.*"labelDisplay":"text".*\}$)"));
    QTest::ignoreMessage(QtInfoMsg, "Settings refreshed");
    for (const QChar step : order) {
        if (step == 'T')
            w.theme.setTheme("dark");
        else if (step == 'D')
            w.writer.writeKey("inOfficeTargetDays", Json(12.5));
        else
            w.writer.saveLabelDisplay("text");
    }
    w.waitIdle();

    QCOMPARE_JSON(w.stored(), Json::parse(R"({"database": {"url": "/data"}, "theme": "dark", "labelDisplay": "text",
                                             "inOfficeTargetDays": 12.5, "inOfficeTargetWeekdays": 40.0})"));
    QCOMPARE(w.context.labelDisplay(), QString("text"));
    QVERIFY(w.theme.dark());
}

void TestSettingsWrites::writeKeepsAnotherComputersChange_data()
{
    QTest::addColumn<bool>("whileWriting"); // else after the context read the record, before the write
    QTest::addColumn<bool>("inPlace");      // else by rename, as a sync client does
    QTest::newRow("after reading, by rename") << false << false;
    QTest::newRow("after reading, in place") << false << true;
    QTest::newRow("while writing, by rename") << true << false;
    QTest::newRow("while writing, in place") << true << true;
}

// Another computer changes the office target in the synchronised settings
// file; the label display chosen here is stored beside it, and the shared
// record shows both.
void TestSettingsWrites::writeKeepsAnotherComputersChange()
{
    QFETCH(bool, whileWriting);
    QFETCH(bool, inPlace);
    SettingsWorld w;
    w.seed(R"({"database": {"url": "/data"}, "inOfficeTargetWeekdays": 40})");
    w.context.start();
    w.waitIdle();

    const auto otherComputer = [&w, inPlace] {
        const std::string text = R"({"database": {"url": "/data"}, "inOfficeTargetWeekdays": 40,
                                     "inOfficeTargetDays": 55})";
        if (inPlace) {
            TempStore::writeFile(w.store.settingsFile(), text);
            return;
        }
        const auto temporary = w.store.configDir() / ".sync-temp";
        TempStore::writeFile(temporary, text);
        std::filesystem::rename(temporary, w.store.settingsFile());
    };
    if (!whileWriting)
        otherComputer();
    {
        WhenSavingLabelDisplay hook(whileWriting ? std::function<void()>(otherComputer) : std::function<void()>());
        w.writer.saveLabelDisplay("text");
        w.waitIdle();
    }

    QCOMPARE_JSON(w.stored(), Json::parse(R"({"database": {"url": "/data"}, "labelDisplay": "text",
                                             "inOfficeTargetDays": 55.0, "inOfficeTargetWeekdays": 40.0})"));
    QCOMPARE(w.context.labelDisplay(), QString("text"));
    QCOMPARE(w.context.inOfficeTargetDays(), 55.0);
}

void TestSettingsWrites::writeKeyWithoutRecordWritesNothing()
{
    SettingsWorld w;
    std::filesystem::remove(w.store.settingsFile());
    std::optional<bool> answer;
    w.writer.writeKey("inOfficeTargetDays", Json(50), [&](bool ok) { answer = ok; });
    w.waitIdle();
    QCOMPARE(answer, std::optional<bool>(false));
    QVERIFY(!std::filesystem::exists(w.store.settingsFile()));
}

// A field that leaves the screen with the focus in it still gets its value
// stored; only the callback is dropped.
void TestSettingsWrites::writeFinishesAfterWriterIsGone()
{
    SettingsWorld w;
    bool called = false;
    {
        SettingsWriter fieldWriter(w.writes, nullptr);
        fieldWriter.writeKey("inOfficeTargetWeekdays", Json(70), [&](bool) { called = true; });
    }
    w.waitIdle();
    QCOMPARE_JSON(w.stored().value("inOfficeTargetWeekdays", Json()), Json(70.0));
    QVERIFY(!called);
}

void TestSettingsWrites::saveDatabase_data()
{
    QTest::addColumn<QString>("before"); // "" for no settings file
    QTest::addColumn<bool>("buildOnStored");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("after"); // "" for no settings file
    QTest::newRow("settings: only database changes")
        << R"({"database": {"url": "/old"}, "theme": "dark", "inOfficeTargetDays": 60})" << true << true
        << R"({"database": {"url": "/new"}, "theme": "dark", "inOfficeTargetDays": 60.0})";
    QTest::newRow("settings: no record, nothing written") << "" << true << false << "";
    QTest::newRow("wizard: a record holding database alone") << "" << false << true
                                                             << R"({"database": {"url": "/new"}})";
    QTest::newRow("wizard: builds on a record that is there")
        << R"({"database": {"url": "/old"}, "theme": "dark"})" << false << true
        << R"({"database": {"url": "/new"}, "theme": "dark"})";
    // The wizard is shown when the settings cannot be read, but what is
    // there is the person's: it is never written over.
    QTest::newRow("wizard: keeps a damaged record") << "{not json" << false << false << "unchanged";
    QTest::newRow("wizard: keeps a link to a missing file") << "link" << false << false << "unchanged";
}

void TestSettingsWrites::saveDatabase()
{
    QFETCH(QString, before);
    QFETCH(bool, buildOnStored);
    QFETCH(bool, written);
    QFETCH(QString, after);
    SettingsWorld w;
    const auto file = w.store.settingsFile();
    const auto missing = w.store.root() / "unmounted" / "settings.json";
    std::filesystem::remove(file);
    if (before == "link")
        std::filesystem::create_symlink(missing, file);
    else if (!before.isEmpty())
        w.seed(before.toUtf8().constData());
    const QStringList entries = w.store.allEntries();
    const std::string bytes = TempStore::readFile(file);

    if (after == "unchanged")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to save settings: Failed to (read|parse) settings file: "));
    std::optional<bool> answer;
    w.writer.saveDatabase("/new", buildOnStored, [&](bool ok) { answer = ok; });
    w.waitIdle();
    QCOMPARE(answer, std::optional<bool>(written));
    if (after.isEmpty()) {
        QVERIFY(!std::filesystem::exists(file));
    } else if (after == "unchanged") {
        QCOMPARE(w.store.allEntries(), entries);
        QCOMPARE(TempStore::readFile(file), bytes);
        if (before == "link")
            QCOMPARE(std::filesystem::read_symlink(file).string(), missing.string());
    } else {
        QCOMPARE_JSON(w.stored(), Json::parse(after.toStdString()));
    }
}

void TestSettingsWrites::databaseFolderTakesOnlyAbsolutePaths_data()
{
    // What the folder dialog answers, and the folder taken: "" when it is
    // refused, "~" the home folder, "@" the temporary root.
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("taken");
    QTest::newRow("absolute") << "@/plain" << "@/plain";
    QTest::newRow("in the home folder") << "~/Sync/db" << "~/Sync/db";
    QTest::newRow("file URL") << "file://@/from%20url" << "@/from url";
    QTest::newRow("file URL of localhost") << "file://localhost@/local" << "@/local";
    QTest::newRow("file URL of another computer") << "file://server/share/db" << "";
    QTest::newRow("plain name") << "reldb" << "";
    QTest::newRow("dot") << "./db" << "";
    QTest::newRow("another person's home") << "~other/db" << "";
    QTest::newRow("home sign alone") << "~" << "";
}

// A folder that is not an absolute path would be taken relative to the
// folder the program was started from: the section refuses it and says why,
// and nothing is made or written anywhere. "~/" and file URLs are turned
// into the folder they mean first.
void TestSettingsWrites::databaseFolderTakesOnlyAbsolutePaths()
{
    QFETCH(QString, choice);
    QFETCH(QString, taken);
    SettingsWorld w;
    const QString root = QString::fromStdString(w.store.root().string());
    const QString home = root + "/home";
    EnvironmentVariable homeVariable("HOME", home.toUtf8());
    const auto working = w.store.root() / "working";
    std::filesystem::create_directories(working);
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QString::fromStdString(working.string())));
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    choice.replace("@", root);
    taken.replace("@", root).replace(QRegularExpression("^~"), home);
    const std::string before = TempStore::readFile(w.store.settingsFile());

    DatabaseFolder form(w.writes, w.writer);
    form.setBuildOnStored(true);
    if (taken.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Refused the database folder: "));
    form.useFolder(choice);
    w.waitIdle();
    if (taken.isEmpty()) {
        QCOMPARE(form.folder(), QString());
        QCOMPARE(form.problem(), QString("Database folder must be an absolute path: \"%1\"").arg(choice));
    } else {
        QCOMPARE(form.folder(), taken);
        QCOMPARE(form.problem(), QString());
        QVERIFY(QFileInfo(taken).isDir());
        form.save();
        w.waitIdle();
        QVERIFY(form.saved());
        QCOMPARE_JSON(w.stored()["database"], (Json{{"url", taken.toStdString()}}));
    }
    QVERIFY(std::filesystem::is_empty(working));
    if (taken.isEmpty())
        QCOMPARE(TempStore::readFile(w.store.settingsFile()), before);
}

// The Settings screen starts with the stored folder; one stored by hand that
// is not an absolute path is refused by Save, with the reason, until a
// folder is chosen.
void TestSettingsWrites::databaseFolderSaveRefusesAStoredRelativePath()
{
    SettingsWorld w;
    w.seed(R"({"database": {"url": "reldb"}, "theme": "dark"})");
    DatabaseFolder form(w.writes, w.writer);
    form.setBuildOnStored(true);
    form.setFolder("reldb");
    QSignalSpy succeeded(&form, &DatabaseFolder::saveSucceeded);
    QVERIFY(form.canSave());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Refused the database folder: "));
    form.save();
    w.waitIdle();
    QCOMPARE(form.problem(), QString("Database folder must be an absolute path: \"reldb\""));
    QVERIFY(!form.saved());
    QCOMPARE(succeeded.count(), 0);
    QCOMPARE(TempStore::readFile(w.store.settingsFile()), std::string(R"({"database": {"url": "reldb"}, "theme": "dark"})"));

    const QString chosen = QString::fromStdString((w.store.root() / "chosen").string());
    form.useFolder(chosen);
    w.waitIdle();
    QCOMPARE(form.problem(), QString());
    form.save();
    w.waitIdle();
    QVERIFY(form.saved());
    QCOMPARE_JSON(w.stored(), (Json{{"database", {{"url", chosen.toStdString()}}}, {"theme", "dark"}}));
}

// Choosing a folder prepares it at once and unmarks Save; Save writes the
// folder and marks it saved.
void TestSettingsWrites::databaseFolderChooseAndSave()
{
    SettingsWorld w;
    w.seed(R"({"database": {"url": "/old"}, "theme": "light"})");
    DatabaseFolder form(w.writes, w.writer);
    form.setBuildOnStored(true);
    QSignalSpy succeeded(&form, &DatabaseFolder::saveSucceeded);
    QVERIFY(!form.canSave());

    const QString first = QString::fromStdString((w.store.root() / "first").string());
    form.useFolder(first);
    QCOMPARE(form.folder(), QString()); // shown once the folder exists
    w.waitIdle();
    QCOMPARE(form.folder(), first);
    QVERIFY(std::filesystem::is_directory(first.toStdString()));
    QVERIFY(form.canSave());
    QCOMPARE_JSON(w.stored().value("database", Json()), Json::parse(R"({"url": "/old"})"));

    form.save();
    w.waitIdle();
    QVERIFY(form.saved());
    QCOMPARE(succeeded.count(), 1);
    QCOMPARE_JSON(w.stored(), (Json{{"database", {{"url", first.toStdString()}}}, {"theme", "light"}}));

    const QString second = QString::fromStdString((w.store.root() / "second").string());
    form.useFolder(second);
    w.waitIdle();
    QCOMPARE(form.folder(), second);
    QVERIFY(!form.saved());
    QCOMPARE_JSON(w.stored().value("database", Json()), (Json{{"url", first.toStdString()}}));
}

void TestSettingsWrites::databaseFolderUnusableFolderChangesNothing()
{
    SettingsWorld w;
    DatabaseFolder form(w.writes, w.writer);
    const QString good = QString::fromStdString((w.store.root() / "good").string());
    form.useFolder(good);
    w.waitIdle();
    form.save();
    w.waitIdle();
    QVERIFY(form.saved());

    // A plain file cannot hold the record store.
    const auto file = w.store.root() / "a-file";
    TempStore::writeFile(file, "x");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to prepare the database folder:"));
    form.useFolder(QString::fromStdString(file.string()));
    w.waitIdle();
    QCOMPARE(form.folder(), good);
    QVERIFY(form.saved());
    QCOMPARE(form.problem(), QString("Failed to create database directory: Not a directory (os error 20)"));
}

void TestSettingsWrites::readTarget_data()
{
    using morvanta::TargetFit;
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decimalPoint");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<TargetFit>("fit");
    const QString point;
    const QString comma = QStringLiteral(",");
    QTest::newRow("above 100") << "150" << point << 100.0 << "100" << TargetFit::Lowered;
    QTest::newRow("negative") << "-3" << point << 0.0 << "0" << TargetFit::Raised;
    QTest::newRow("minus five") << "-5" << point << 0.0 << "0" << TargetFit::Raised;
    QTest::newRow("empty") << "" << point << 0.0 << "0" << TargetFit::Kept;
    QTest::newRow("one decimal kept") << "12.5" << point << 12.5 << "12.5" << TargetFit::Kept;
    QTest::newRow("three decimals rounded down") << "12.345" << point << 12.3 << "12.3" << TargetFit::Rounded;
    QTest::newRow("rounded up") << "33.36" << point << 33.4 << "33.4" << TargetFit::Rounded;
    QTest::newRow("half away from zero") << "12.25" << point << 12.3 << "12.3" << TargetFit::Rounded;
    QTest::newRow("trailing zeros dropped") << "60.50" << point << 60.5 << "60.5" << TargetFit::Kept;
    QTest::newRow("rounded into range") << "100.04" << point << 100.0 << "100" << TargetFit::Rounded;
    QTest::newRow("just above 100") << "100.06" << point << 100.0 << "100" << TargetFit::Lowered;
    QTest::newRow("rounded to zero") << "-0.04" << point << 0.0 << "0" << TargetFit::Rounded;
    QTest::newRow("white space around") << " 7 " << point << 7.0 << "7" << TargetFit::Kept;
    QTest::newRow("leading point") << ".5" << point << 0.5 << "0.5" << TargetFit::Kept;
    QTest::newRow("exponent") << "2.5e1" << point << 25.0 << "25" << TargetFit::Kept;
    QTest::newRow("overflow") << "1e999" << point << 100.0 << "100" << TargetFit::Lowered;
    QTest::newRow("negative overflow") << "-1e999" << point << 0.0 << "0" << TargetFit::Raised;
    QTest::newRow("underflow") << "1e-999" << point << 0.0 << "0" << TargetFit::Kept;
    QTest::newRow("minus zero") << "-0" << point << 0.0 << "0" << TargetFit::Kept;
    QTest::newRow("sign alone") << "-" << point << 0.0 << "0" << TargetFit::Unreadable;
    QTest::newRow("point alone") << "." << point << 0.0 << "0" << TargetFit::Unreadable;
    QTest::newRow("comma where the locale has a point") << "12,5" << point << 0.0 << "0" << TargetFit::Unreadable;
    QTest::newRow("letters") << "abc" << point << 0.0 << "0" << TargetFit::Unreadable;
    QTest::newRow("two points") << "1.2.3" << point << 0.0 << "0" << TargetFit::Unreadable;
    // A locale whose decimal separator is a comma: both separators are read.
    QTest::newRow("decimal comma") << "55,5" << comma << 55.5 << "55.5" << TargetFit::Kept;
    QTest::newRow("point in a comma locale") << "55.5" << comma << 55.5 << "55.5" << TargetFit::Kept;
    QTest::newRow("comma, rounded") << "12,345" << comma << 12.3 << "12.3" << TargetFit::Rounded;
    QTest::newRow("comma, above 100") << "150,5" << comma << 100.0 << "100" << TargetFit::Lowered;
    QTest::newRow("leading comma") << ",5" << comma << 0.5 << "0.5" << TargetFit::Kept;
    QTest::newRow("grouped thousands") << "1.000,5" << comma << 0.0 << "0" << TargetFit::Unreadable;
    QTest::newRow("two commas") << "1,2,3" << comma << 0.0 << "0" << TargetFit::Unreadable;
    // A separator that is neither "." nor ",".
    QTest::newRow("Arabic decimal separator") << QString::fromUtf8("7\u066B5") << QString::fromUtf8("\u066B")
                                             << 7.5 << "7.5" << TargetFit::Kept;
}

// What a target field shows and stores after it loses the focus, and how
// the value was made to fit.
void TestSettingsWrites::readTarget()
{
    QFETCH(QString, text);
    QFETCH(QString, decimalPoint);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QFETCH(morvanta::TargetFit, fit);
    const morvanta::TargetReading read = morvanta::readTargetText(text, decimalPoint);
    QCOMPARE(read.value, value);
    QVERIFY(!std::signbit(read.value));
    QCOMPARE(read.fit, fit);
    QCOMPARE(morvanta::targetText(read.value), shown);
    QCOMPARE(morvanta::readTarget(text, decimalPoint), value);
}

void TestSettingsWrites::targetText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 60.0 << "60";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("tiny, no exponent") << 1e-7 << "0.0000001";
    QTest::newRow("stored above range") << 150.0 << "150";
}

void TestSettingsWrites::targetText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(morvanta::targetText(value), text);
    // Reads back as the same number.
    const std::string digits = text.toStdString();
    double back = -1;
    std::from_chars(digits.data(), digits.data() + digits.size(), back);
    QVERIFY(back == value);
}

void TestSettingsWrites::storedTargetText_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("absent") << QVariant() << "0";
    QTest::newRow("integer") << QVariant(qint64(60)) << "60";
    QTest::newRow("double") << QVariant(12.5) << "12.5";
    QTest::newRow("not a number") << QVariant(QString("60")) << "0";
}

void TestSettingsWrites::storedTargetText()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, text);
    QCOMPARE(morvanta::storedTargetText(stored), text);
}

void TestSettingsWrites::stepTarget_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("decimalPoint");
    QTest::newRow("up") << "12.5" << 1 << "12.6" << QString();
    QTest::newRow("down") << "12.5" << -1 << "12.4" << QString();
    QTest::newRow("no binary noise") << "0.2" << 1 << "0.3" << QString();
    QTest::newRow("between steps, up") << "12.55" << 1 << "12.6" << QString();
    QTest::newRow("between steps, down") << "12.55" << -1 << "12.5" << QString();
    QTest::newRow("at the top") << "100" << 1 << "100" << QString();
    QTest::newRow("at the bottom") << "0" << -1 << "0" << QString();
    QTest::newRow("empty") << "" << 1 << "0.1" << QString();
    QTest::newRow("above range") << "150" << -1 << "99.9" << QString();
    QTest::newRow("whole number") << "60" << 1 << "60.1" << QString();
    QTest::newRow("decimal comma") << "12,5" << 1 << "12.6" << QStringLiteral(",");
}

void TestSettingsWrites::stepTarget()
{
    QFETCH(QString, text);
    QFETCH(int, steps);
    QFETCH(QString, after);
    QFETCH(QString, decimalPoint);
    QCOMPARE(morvanta::stepTarget(text, steps, decimalPoint), after);
}

QTEST_GUILESS_MAIN(TestSettingsWrites)
#include "tst_settingswrites.moc"
