// The emoji table generated at build time, the catalog over it (categories,
// search, skin-tone forms) and the picker's list model.

#include "ui/catalog/emoji/EmojiCatalog.h"
#include "ui/catalog/emoji/EmojiModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace morvanta;

namespace {

const EmojiCatalog &catalog()
{
    return EmojiCatalog::instance();
}

// Index of an emoji in the table, -1 when it is not there.
int indexOf(const QString &emoji)
{
    for (int i = 0; i < catalog().count(); ++i) {
        if (catalog().emoji(i) == emoji)
            return i;
    }
    return -1;
}

QStringList emojiOf(const QList<int> &indices)
{
    QStringList list;
    for (const int index : indices)
        list << catalog().emoji(index);
    return list;
}

QString fromCodePoints(std::initializer_list<char32_t> codePoints)
{
    return QString::fromUcs4(codePoints.begin(), qsizetype(codePoints.size()));
}

int categoryNamed(const QString &name)
{
    for (int category = 0; category < catalog().categoryCount(); ++category) {
        if (catalog().categoryName(category) == name)
            return category;
    }
    return -1;
}

} // namespace

class TestEmoji : public QObject {
    Q_OBJECT

private slots:
    void tableHoldsTheFullyQualifiedEmojiInOrder();
    void qualificationForms_data();
    void qualificationForms();
    void categories();
    void knownEntries_data();
    void knownEntries();
    void search_data();
    void search();
    void searchRanksNameMatchesFirst();
    void skinToneFormsFollowTheirBase();
    void withTone_data();
    void withTone();
    void modelFollowsCategoryQueryAndTone();
};

// Read straight from the installed emoji-test.txt the table was made from:
// the table must hold exactly its fully-qualified lines, in its order.
void TestEmoji::tableHoldsTheFullyQualifiedEmojiInOrder()
{
    QFile file(QStringLiteral(MORVANTA_EMOJI_TEST));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QStringList expected;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        if (line.startsWith(QLatin1Char('#')) || !line.contains(QLatin1String("; fully-qualified")))
            continue;
        QList<char32_t> codePoints;
        for (const QString &hex : line.section(QLatin1Char(';'), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            codePoints << char32_t(hex.toUInt(nullptr, 16));
        expected << QString::fromUcs4(codePoints.constData(), codePoints.size());
    }
    QVERIFY(expected.size() > 3000);

    QStringList table;
    for (int i = 0; i < catalog().count(); ++i)
        table << catalog().emoji(i);
    QCOMPARE(table.size(), expected.size());
    QCOMPARE(table, expected);
}

void TestEmoji::qualificationForms_data()
{
    QTest::addColumn<QString>("emoji");
    QTest::addColumn<bool>("offered");
    // U+263A smiling face: only the form with U+FE0F is fully qualified.
    QTest::newRow("smiling face, emoji form") << fromCodePoints({0x263A, 0xFE0F}) << true;
    QTest::newRow("smiling face, bare") << fromCodePoints({0x263A}) << false;
    // Detective: the bare form and the one without the selector after the
    // person are not fully qualified.
    QTest::newRow("man detective") << fromCodePoints({0x1F575, 0xFE0F, 0x200D, 0x2642, 0xFE0F}) << true;
    QTest::newRow("man detective, minimal") << fromCodePoints({0x1F575, 0x200D, 0x2642, 0xFE0F}) << false;
    QTest::newRow("detective, bare") << fromCodePoints({0x1F575}) << false;
    // Components are not offered on their own.
    QTest::newRow("skin tone modifier") << fromCodePoints({0x1F3FB}) << false;
    QTest::newRow("red hair component") << fromCodePoints({0x1F9B0}) << false;
    QTest::newRow("label") << fromCodePoints({0x1F3F7, 0xFE0F}) << true;
    QTest::newRow("label, bare") << fromCodePoints({0x1F3F7}) << false;
}

void TestEmoji::qualificationForms()
{
    QFETCH(QString, emoji);
    QFETCH(bool, offered);
    QCOMPARE(indexOf(emoji) >= 0, offered);
}

void TestEmoji::categories()
{
    QStringList names;
    for (int category = 0; category < catalog().categoryCount(); ++category) {
        names << catalog().categoryName(category);
        QVERIFY2(!catalog().categoryEmoji(category).isEmpty(), qPrintable(names.last()));
        QVERIFY2(!catalog().categoryIcon(category).isEmpty(), qPrintable(names.last()));
    }
    // Unicode's groups in their order; "Component" holds no offered emoji.
    QCOMPARE(names, QStringList({"Smileys & Emotion", "People & Body", "Animals & Nature", "Food & Drink",
                                 "Travel & Places", "Activities", "Objects", "Symbols", "Flags"}));
    QCOMPARE(catalog().categoryIcon(0), QStringLiteral("😀"));
    QCOMPARE(catalog().categoryIcon(categoryNamed("Flags")), QStringLiteral("🏁"));

    // A category lists base forms only, each once, all of that category.
    int listed = 0;
    for (int category = 0; category < catalog().categoryCount(); ++category) {
        for (const int index : catalog().categoryEmoji(category)) {
            QVERIFY(catalog().isBase(index));
            QCOMPARE(catalog().category(index), category);
            ++listed;
        }
    }
    int bases = 0;
    for (int i = 0; i < catalog().count(); ++i)
        bases += catalog().isBase(i) ? 1 : 0;
    QCOMPARE(listed, bases);
}

void TestEmoji::knownEntries_data()
{
    QTest::addColumn<QString>("emoji");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("position"); // in its category's list; -1: not checked
    QTest::addColumn<QString>("keyword");

    QTest::newRow("grinning face") << "😀" << "grinning face" << "Smileys & Emotion" << 0 << "grin";
    QTest::newRow("grinning face with big eyes")
        << "😃" << "grinning face with big eyes" << "Smileys & Emotion" << 1 << "smile";
    QTest::newRow("waving hand") << "👋" << "waving hand" << "People & Body" << 0 << "wave";
    QTest::newRow("rocket") << "🚀" << "rocket" << "Travel & Places" << -1 << "space";
    QTest::newRow("label") << "🏷️" << "label" << "Objects" << -1 << "";
    QTest::newRow("chequered flag") << "🏁" << "chequered flag" << "Flags" << 0 << "racing";
    QTest::newRow("flag with a region sequence") << "🇩🇪" << "flag: Germany" << "Flags" << -1 << "";
    QTest::newRow("Unicode 15 emoji without CLDR keywords")
        << "🫎" << "moose" << "Animals & Nature" << -1 << "";
}

void TestEmoji::knownEntries()
{
    QFETCH(QString, emoji);
    QFETCH(QString, name);
    QFETCH(QString, category);
    QFETCH(int, position);
    QFETCH(QString, keyword);

    const int index = indexOf(emoji);
    QVERIFY(index >= 0);
    QCOMPARE(catalog().name(index), name);
    QCOMPARE(catalog().categoryName(catalog().category(index)), category);
    const QList<int> &list = catalog().categoryEmoji(catalog().category(index));
    QVERIFY(list.contains(index));
    if (position >= 0)
        QCOMPARE(list.indexOf(index), position);
    if (!keyword.isEmpty())
        QVERIFY2(catalog().keywords(index).contains(keyword), qPrintable(catalog().keywords(index).join('|')));
}

void TestEmoji::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected"); // must be among the results ("" = no results at all)
    QTest::addColumn<QString>("absent");   // must not be among them

    QTest::newRow("by name") << "rocket" << "🚀" << "";
    QTest::newRow("any case") << "ROCKET" << "🚀" << "";
    QTest::newRow("white space around") << "  rocket " << "🚀" << "";
    QTest::newRow("keyword only") << "coffee" << "☕" << "";
    QTest::newRow("beginning of a word") << "astro" << "🧑‍🚀" << "🚀";
    QTest::newRow("all words must match") << "face tears" << "😂" << "😀";
    QTest::newRow("name and keyword words together") << "hot beverage tea" << "☕" << "🍵";
    QTest::newRow("one word that matches nothing spoils the rest") << "rocket zzzq" << "" << "🚀";
    QTest::newRow("accents ignored") << "pinata" << "🪅" << "";
    QTest::newRow("middle of a word is no match") << "ocket" << "" << "🚀";
    QTest::newRow("flag by country") << "germany" << "🇩🇪" << "";
    QTest::newRow("empty query") << "" << "" << "";
    QTest::newRow("punctuation only") << "!? -" << "" << "";
}

void TestEmoji::search()
{
    QFETCH(QString, query);
    QFETCH(QString, expected);
    QFETCH(QString, absent);

    const QStringList results = emojiOf(catalog().search(query));
    if (expected.isEmpty())
        QVERIFY2(results.isEmpty(), qPrintable(results.join(' ')));
    else
        QVERIFY2(results.contains(expected), qPrintable(results.join(' ')));
    if (!absent.isEmpty())
        QVERIFY(!results.contains(absent));
    // Results are base forms, each once: a skin-tone form is reached
    // through its base.
    for (const int index : catalog().search(query))
        QVERIFY(catalog().isBase(index));
    QCOMPARE(QSet<QString>(results.begin(), results.end()).size(), results.size());
}

void TestEmoji::searchRanksNameMatchesFirst()
{
    // 🚀 is named "rocket"; the astronauts only carry it as a keyword.
    const QStringList results = emojiOf(catalog().search(QStringLiteral("rocket")));
    QVERIFY(results.size() >= 2);
    QCOMPARE(results.first(), QStringLiteral("🚀"));
    QVERIFY(results.contains(QStringLiteral("🧑‍🚀")));

    // "waving" finds the waving hand once, not once per skin tone.
    QCOMPARE(emojiOf(catalog().search(QStringLiteral("waving hand"))).count(QStringLiteral("👋")), 1);
}

void TestEmoji::skinToneFormsFollowTheirBase()
{
    int toned = 0;
    for (int i = 0; i < catalog().count(); ++i) {
        if (catalog().isBase(i)) {
            QCOMPARE(catalog().firstTone(i), 0);
            continue;
        }
        ++toned;
        const int base = catalog().base(i);
        QVERIFY(catalog().isBase(base));
        QVERIFY(base < i);
        QCOMPARE(catalog().category(i), catalog().category(base));
        QVERIFY(catalog().firstTone(i) >= 1 && catalog().firstTone(i) <= 5);
        QVERIFY2(catalog().name(i).startsWith(catalog().name(base).section(QLatin1Char(':'), 0, 0) + ": "),
                 qPrintable(catalog().name(i) + " / " + catalog().name(base)));
        QVERIFY2(catalog().name(i).contains(QLatin1String("skin tone")), qPrintable(catalog().name(i)));
        QVERIFY(catalog().forms(base).contains(i));
    }
    QVERIFY(toned > 1000);

    // The waving hand and its five tones, in order, one after another.
    const int hand = indexOf(QStringLiteral("👋"));
    QCOMPARE(emojiOf(catalog().forms(hand)),
             QStringList({"👋", "👋🏻", "👋🏼", "👋🏽", "👋🏾", "👋🏿"}));
    QCOMPARE(catalog().forms(hand + 3), catalog().forms(hand));
    QCOMPARE(catalog().forms(hand).last(), hand + 5);
    QCOMPARE(catalog().toneName(3), QStringLiteral("medium skin tone"));

    // Two people, two tones: every mix is a form of the one base.
    const int handshake = indexOf(QStringLiteral("🤝"));
    QCOMPARE(catalog().forms(handshake).size(), 1 + 25);
    QCOMPARE(catalog().base(indexOf(fromCodePoints({0x1FAF1, 0x1F3FB, 0x200D, 0x1FAF2, 0x1F3FF}))), handshake);
    QCOMPARE(catalog().base(indexOf(fromCodePoints({0x1F9D1, 0x1F3FB, 0x200D, 0x2764, 0xFE0F, 0x200D, 0x1F48B,
                                                    0x200D, 0x1F9D1, 0x1F3FF}))),
             indexOf(QStringLiteral("💏")));
    // A hair style keeps its own base: "man: light skin tone, red hair".
    QCOMPARE(catalog().base(indexOf(fromCodePoints({0x1F468, 0x1F3FB, 0x200D, 0x1F9B0}))),
             indexOf(fromCodePoints({0x1F468, 0x200D, 0x1F9B0})));
}

void TestEmoji::withTone_data()
{
    QTest::addColumn<QString>("emoji");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("expected");

    QTest::newRow("hand, no tone") << "👋" << 0 << "👋";
    QTest::newRow("hand, medium") << "👋" << 3 << "👋🏽";
    QTest::newRow("from another tone") << "👋🏻" << 5 << "👋🏿";
    QTest::newRow("no tones at all") << "😀" << 4 << "😀";
    QTest::newRow("tone out of range") << "👋" << 6 << "👋";
    QTest::newRow("handshake takes the one-tone form") << "🤝" << 2 << "🤝🏼";
    QTest::newRow("two people, both in the tone") << "🧑‍🤝‍🧑" << 1 << "🧑🏻‍🤝‍🧑🏻";
    QTest::newRow("selector dropped with a tone") << "🕵️" << 1 << "🕵🏻";
}

void TestEmoji::withTone()
{
    QFETCH(QString, emoji);
    QFETCH(int, tone);
    QFETCH(QString, expected);
    const int index = indexOf(emoji);
    QVERIFY(index >= 0);
    QCOMPARE(catalog().emoji(catalog().withTone(index, tone)), expected);
}

void TestEmoji::modelFollowsCategoryQueryAndTone()
{
    EmojiModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy rows(&model, &EmojiModel::rowsChanged);

    QCOMPARE(model.categories().size(), catalog().categoryCount());
    QCOMPARE(model.categories().first().toMap().value("name").toString(), QStringLiteral("Smileys & Emotion"));
    QCOMPARE(model.title(), QStringLiteral("Smileys & Emotion"));
    QCOMPARE(model.emojiAt(0), QStringLiteral("😀"));
    QCOMPARE(model.data(model.index(0), EmojiModel::NameRole).toString(), QStringLiteral("grinning face"));
    QCOMPARE(model.emojiAt(model.count()), QString());

    const int people = categoryNamed(QStringLiteral("People & Body"));
    model.setCategory(people);
    QCOMPARE(rows.count(), 1);
    QCOMPARE(model.count(), int(catalog().categoryEmoji(people).size()));
    QCOMPARE(model.emojiAt(0), QStringLiteral("👋"));
    QVERIFY(model.data(model.index(0), EmojiModel::HasSkinTonesRole).toBool());

    // The tone changes what the rows show, not which rows there are.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setSkinTone(2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rows.count(), 1);
    QCOMPARE(model.emojiAt(0), QStringLiteral("👋🏼"));
    QCOMPARE(model.nameAt(0), QStringLiteral("waving hand: medium-light skin tone"));
    QCOMPARE(model.skinTones().size(), 6);
    QCOMPARE(model.skinTones().at(2).toMap().value("emoji").toString(), QStringLiteral("✋🏼"));
    QCOMPARE(model.skinTones().at(2).toMap().value("name").toString(), QStringLiteral("Medium-light skin tone"));
    model.setSkinTone(9); // ignored
    QCOMPARE(model.skinTone(), 2);

    model.setQuery(QStringLiteral("rocket"));
    QVERIFY(model.searching());
    QCOMPARE(model.title(), QStringLiteral("Search results"));
    QCOMPARE(model.emojiAt(0), QStringLiteral("🚀"));
    model.setQuery(QStringLiteral("zzzq"));
    QCOMPARE(model.count(), 0);
    QVERIFY(model.searching());

    // A blank query shows the category again.
    model.setQuery(QStringLiteral("   "));
    QVERIFY(!model.searching());
    QCOMPARE(model.title(), QStringLiteral("People & Body"));
    QCOMPARE(model.emojiAt(0), QStringLiteral("👋🏼"));

    model.setCategory(-1);
    model.setCategory(catalog().categoryCount());
    QCOMPARE(model.category(), people);
}

QTEST_GUILESS_MAIN(TestEmoji)
#include "tst_emoji.moc"
