// The platform services as QML screens use them: the singletons of
// the Morvanta module on an engine, backed by the test doubles.

#include "host/FakeButtonLayout.h"
#include "host/FakeColorScheme.h"
#include "host/FakeDialogs.h"
#include "host/FakeOsInfo.h"
#include "host/FakeUrlOpener.h"
#include "host/Platform.h"
#include "host/WindowShell.h"
#include "ui/frame/EngineServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

using namespace morvanta;

Q_IMPORT_QML_PLUGIN(MorvantaPlugin)

Q_DECLARE_METATYPE(morvanta::QuestionDialog::Kind)

namespace {

// One engine with Platform and WindowShell backed by doubles.
struct Fixture {
    FakeQuestionDialog questions;
    FakeFolderChooser folders;
    FakeUrlOpener urls;
    FakeOsInfo os{QStringLiteral("macos")};
    FakeColorScheme scheme;
    FakeButtonLayout buttons;
    Platform platform{{questions, folders, urls, os, scheme, nullptr, &buttons}};
    WindowShell shell{nullptr};
    QQmlEngine engine;

    Fixture()
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        provideServices(engine, {nullptr, &platform, &shell});
    }

    // Creates an object from QML text that has Morvanta imported.
    std::unique_ptr<QObject> create(const QByteArray &body)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Morvanta\n" + body, QUrl(QStringLiteral("test.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning("%s", qPrintable(component.errorString()));
        return object;
    }
};

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void propertiesReachQml();
    void windowButtonsFollowTheDesktop();
    void openUrlAnswersWithTheErrorText();
    void showFileOnlyShowsExistingFiles();
    void askQuestion_data();
    void askQuestion();
    void askQuestionRefusesUnknownKind();
    void chooseFolder();
    void chooseSaveFile();
    void callbackErrorIsReported();
    void eachEngineHasItsOwnObjects();
};

void TestPlatform::propertiesReachQml()
{
    Fixture f;
    auto object = f.create("QtObject { property string os: Platform.os; property bool dark: Platform.prefersDark }");
    QVERIFY(object);
    QCOMPARE(object->property("os").toString(), QStringLiteral("macos"));
    QCOMPARE(object->property("dark").toBool(), false);

    f.scheme.setPrefersDark(true);
    QCOMPARE(object->property("dark").toBool(), true);
    f.scheme.setPrefersDark(false);
    QCOMPARE(object->property("dark").toBool(), false);
}

void TestPlatform::windowButtonsFollowTheDesktop()
{
    Fixture f;
    auto object = f.create("QtObject {\n"
                           "  property var left: Platform.windowButtonsLeft\n"
                           "  property var right: Platform.windowButtonsRight\n"
                           "}");
    QVERIFY(object);
    QCOMPARE(object->property("left").toStringList(), QStringList());
    QCOMPARE(object->property("right").toStringList(), (QStringList{"minimize", "maximize", "close"}));

    f.buttons.setLayout({{"close"}, {"minimize"}});
    QCOMPARE(object->property("left").toStringList(), QStringList{"close"});
    QCOMPARE(object->property("right").toStringList(), QStringList{"minimize"});

    // Without a source of the layout: all three at the right.
    FakeQuestionDialog questions;
    FakeFolderChooser folders;
    FakeUrlOpener urls;
    FakeOsInfo os;
    FakeColorScheme scheme;
    const Platform alone{{questions, folders, urls, os, scheme}};
    QCOMPARE(alone.windowButtonsLeft(), QStringList());
    QCOMPARE(alone.windowButtonsRight(), (QStringList{"minimize", "maximize", "close"}));
}

void TestPlatform::openUrlAnswersWithTheErrorText()
{
    Fixture f;
    auto object = f.create("QtObject {\n"
                           "  property string good: Platform.openUrl('https://example.com/help')\n"
                           "  property string bad: Platform.openUrl('file:///home')\n"
                           "}");
    QVERIFY(object);
    QCOMPARE(object->property("good").toString(), QString());
    QCOMPARE(object->property("bad").toString(),
             QStringLiteral("URL not allowed: only http and https addresses can be opened"));
    QCOMPARE(f.urls.opened(), QList<QUrl>{QUrl(QStringLiteral("https://example.com/help"))});
}

// Only an absolute path of an existing file reaches the file manager: a
// relative path, a folder or a missing file is refused with its reason.
void TestPlatform::showFileOnlyShowsExistingFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("2025-01-09 (1).json"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.close();

    Fixture f;
    const auto show = [&](const QString &path) {
        auto object = f.create(QStringLiteral("QtObject { property string answer: Platform.showFile(\"%1\") }")
                                   .arg(path)
                                   .toUtf8());
        return object ? object->property("answer").toString() : QStringLiteral("no object");
    };
    QCOMPARE(show(file), QString());
    QCOMPARE(show(QStringLiteral("days/2025-01-09.json")), QStringLiteral("File not shown: the path is not absolute"));
    QCOMPARE(show(dir.path()), QStringLiteral("File not shown: there is no such file"));
    QCOMPARE(show(dir.filePath(QStringLiteral("gone.json"))), QStringLiteral("File not shown: there is no such file"));
    QCOMPARE(f.urls.shownFiles(), QStringList{file});
}

void TestPlatform::askQuestion_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QuestionDialog::Kind>("expectedKind");
    QTest::addColumn<bool>("yes");

    QTest::newRow("info, yes") << "info" << QuestionDialog::Kind::Info << true;
    QTest::newRow("warning, no") << "warning" << QuestionDialog::Kind::Warning << false;
    QTest::newRow("error, yes") << "error" << QuestionDialog::Kind::Error << true;
}

void TestPlatform::askQuestion()
{
    QFETCH(QString, kind);
    QFETCH(QuestionDialog::Kind, expectedKind);
    QFETCH(bool, yes);

    Fixture f;
    auto object = f.create("QtObject {\n"
                           "  property var answers: []\n"
                           "  function ask(kind) {\n"
                           "    Platform.askQuestion('Delete label', 'Remove it from every day?', kind,\n"
                           "                         yes => answers = answers.concat([yes]))\n"
                           "  }\n"
                           "}");
    QVERIFY(object);
    QVERIFY(QMetaObject::invokeMethod(object.get(), "ask", Q_ARG(QVariant, kind)));

    QCOMPARE(f.questions.asked().size(), 1);
    QCOMPARE(f.questions.asked().first().title, QStringLiteral("Delete label"));
    QCOMPARE(f.questions.asked().first().message, QStringLiteral("Remove it from every day?"));
    QCOMPARE(f.questions.asked().first().kind, expectedKind);
    // Nothing is answered before the person answers.
    QCOMPARE(object->property("answers").toList().size(), 0);

    QVERIFY(f.questions.answer(yes));
    QCOMPARE(object->property("answers").toList(), QVariantList{yes});
    QVERIFY(!f.questions.answer(true));
}

void TestPlatform::askQuestionRefusesUnknownKind()
{
    Fixture f;
    auto object = f.create("QtObject { function ask() { Platform.askQuestion('t', 'm', 'question', yes => {}) } }");
    QVERIFY(object);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown kind \"question\""));
    QVERIFY(QMetaObject::invokeMethod(object.get(), "ask"));
    QCOMPARE(f.questions.asked().size(), 0);
}

void TestPlatform::chooseFolder()
{
    Fixture f;
    auto object = f.create("QtObject {\n"
                           "  property var results: []\n"
                           "  function choose() { Platform.chooseFolder('Database folder', p => results = results.concat([p])) }\n"
                           "}");
    QVERIFY(object);
    QVERIFY(QMetaObject::invokeMethod(object.get(), "choose"));
    QVERIFY(QMetaObject::invokeMethod(object.get(), "choose"));
    QCOMPARE(f.folders.titles(), QStringList({QStringLiteral("Database folder"), QStringLiteral("Database folder")}));

    QVERIFY(f.folders.answer(QStringLiteral("/home/me/days")));
    QVERIFY(f.folders.answer(std::nullopt));
    QCOMPARE(object->property("results").toList(), (QVariantList{QStringLiteral("/home/me/days"), QString()}));

    // The auto answer keeps the contract: later, never during the call.
    f.folders.setAutoAnswer(QStringLiteral("/srv/days"));
    QVERIFY(QMetaObject::invokeMethod(object.get(), "choose"));
    QCOMPARE(object->property("results").toList().size(), 2);
    QTRY_COMPARE(object->property("results").toList().size(), 3);
    QCOMPARE(object->property("results").toList().last().toString(), QStringLiteral("/srv/days"));
}

void TestPlatform::chooseSaveFile()
{
    // Without a save-file chooser every request is answered, later, as
    // cancelled.
    Fixture f;
    std::vector<std::optional<SaveFileChooser::Choice>> results;
    const auto collect = [&results](std::optional<SaveFileChooser::Choice> choice) { results.push_back(choice); };
    f.platform.chooseSaveFile("Export days", "days.csv", {"CSV (*.csv)"}, collect);
    QCOMPARE(int(results.size()), 0);
    QTRY_COMPARE(int(results.size()), 1);
    QVERIFY(!results[0]);

    // With one, the request and the answer go through unchanged.
    FakeSaveFileChooser saveFiles;
    Platform platform{{f.questions, f.folders, f.urls, f.os, f.scheme, &saveFiles}};
    platform.chooseSaveFile("Export days", "days.csv", {"CSV (*.csv)", "iCalendar (*.ics)"}, collect);
    QCOMPARE(saveFiles.requests().size(), 1);
    QCOMPARE(saveFiles.requests()[0].suggestedName, "days.csv");
    QCOMPARE(saveFiles.requests()[0].filters, QStringList({"CSV (*.csv)", "iCalendar (*.ics)"}));
    QVERIFY(saveFiles.answer(SaveFileChooser::Choice{"/tmp/x.ics", 1}));
    QCOMPARE(int(results.size()), 2);
    QVERIFY(results[1] && results[1]->path == "/tmp/x.ics" && results[1]->filter == 1);
}

void TestPlatform::callbackErrorIsReported()
{
    Fixture f;
    auto object = f.create("QtObject { function ask() { Platform.askQuestion('t', 'm', 'info', yes => { throw new Error('broken screen') }) } }");
    QVERIFY(object);
    QVERIFY(QMetaObject::invokeMethod(object.get(), "ask"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("callback failed: .*broken screen"));
    QVERIFY(f.questions.answer(true));
}

void TestPlatform::eachEngineHasItsOwnObjects()
{
    Fixture first;
    Fixture second;
    second.os.setPlatformName(QStringLiteral("windows"));
    auto a = first.create("QtObject { property string os: Platform.os }");
    auto b = second.create("QtObject { property string os: Platform.os }");
    QVERIFY(a && b);
    QCOMPARE(a->property("os").toString(), QStringLiteral("macos"));
    QCOMPARE(b->property("os").toString(), QStringLiteral("windows"));
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
