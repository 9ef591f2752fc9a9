// The stand-up summary: its sections and headings, the task references as
// links by the badges' rule, and Markdown that shows the titles as written.

#include "ui/day/StandUp.h"
#include "ui/records/DayRecord.h"

#include <QTest>

#include <unicode/locid.h>

#include <optional>

using namespace morvanta;

namespace {

class IcuLocale {
public:
    explicit IcuLocale(const char *name) : m_saved(icu::Locale::getDefault())
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }
    ~IcuLocale()
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(m_saved, status);
    }

private:
    icu::Locale m_saved;
};

Json task(const char *title, bool completed, const char *ticket = nullptr, const char *epic = nullptr,
          const char *tracker = nullptr)
{
    Json t{{"id", title}, {"title", title}, {"completed", completed}, {"labels", Json::array()}};
    if (ticket)
        t["ticket"] = ticket;
    if (epic)
        t["epic"] = epic;
    if (tracker)
        t["tracker"] = tracker;
    return t;
}

Json item(const char *title)
{
    return Json{{"id", title}, {"title", title}};
}

DayRecord dayOf(const QString &dateId, Json tasks, Json blockers = Json::array(), Json questions = Json::array())
{
    return DayRecord::fromStored(Json{{"inOffice", false},
                                      {"dayType", "work"},
                                      {"tasks", std::move(tasks)},
                                      {"blockers", std::move(blockers)},
                                      {"questions", std::move(questions)}},
                                 dateId);
}

const Json twoTrackers = Json::array({
    {{"id", "jira"}, {"name", "Jira"}, {"url", "https://jira.example/browse/"}},
    {{"id", "gh"}, {"name", "Issues"}, {"url", "https://gh.example/issues/"}},
});

} // namespace

class TestStandUp : public QObject {
    Q_OBJECT
private slots:
    void init() { m_locale.emplace("en_US"); }
    void cleanup() { m_locale.reset(); }

    void afterAWeekend();
    void sections_data();
    void sections();
    void previousHeading_data();
    void previousHeading();
    void previousRecordedDay_data();
    void previousRecordedDay();
    void markdownShowsTitlesAsWritten();
    void linksAreEncoded_data();
    void linksAreEncoded();

private:
    std::optional<IcuLocale> m_locale;
};

void TestStandUp::afterAWeekend()
{
    // Friday's tasks, completed ones first; Monday's tasks; no blocker, so
    // no Blockers section. The epic takes its task's tracker link; a task
    // naming a tracker that is gone, or none while two exist, has no link.
    const DayRecord friday = dayOf("2025-03-14", Json::array({
                                                     task("Fix login", true, "PAY-7", "EP-1", "jira"),
                                                     task("Review plan", false),
                                                     task("Ship *beta* [draft]", true, "42", nullptr, "gh"),
                                                 }));
    const DayRecord monday = dayOf("2025-03-17",
                                   Json::array({
                                       task("Write tests", false, "PAY-8", nullptr, "jira"),
                                       task("Call vendor", false, "V-1", nullptr, "gone"),
                                       task("Answer mail", true, "M-2"),
                                   }),
                                   Json::array(), Json::array({item("Who owns the build?")}));

    const StandUpText text = buildStandUp(&friday, monday, twoTrackers);
    QCOMPARE(text.markdown,
             QStringLiteral("## Friday\n"
                            "- [x] Fix login ([PAY-7](https://jira.example/browse/PAY-7), epic "
                            "[EP-1](https://jira.example/browse/EP-1))\n"
                            "- [x] Ship \\*beta\\* \\[draft\\] ([42](https://gh.example/issues/42))\n"
                            "- [ ] Review plan\n"
                            "\n"
                            "## Today\n"
                            "- [ ] Write tests ([PAY-8](https://jira.example/browse/PAY-8))\n"
                            "- [ ] Call vendor (V-1)\n"
                            "- [x] Answer mail (M-2)\n"
                            "\n"
                            "## Questions\n"
                            "- Who owns the build?\n"));
    QCOMPARE(text.plain,
             QStringLiteral("Friday\n"
                            "- [x] Fix login (PAY-7 https://jira.example/browse/PAY-7, epic EP-1 "
                            "https://jira.example/browse/EP-1)\n"
                            "- [x] Ship *beta* [draft] (42 https://gh.example/issues/42)\n"
                            "- [ ] Review plan\n"
                            "\n"
                            "Today\n"
                            "- [ ] Write tests (PAY-8 https://jira.example/browse/PAY-8)\n"
                            "- [ ] Call vendor (V-1)\n"
                            "- [x] Answer mail (M-2)\n"
                            "\n"
                            "Questions\n"
                            "- Who owns the build?\n"));
}

void TestStandUp::sections_data()
{
    QTest::addColumn<bool>("withPrevious");
    QTest::addColumn<QStringList>("previousTasks"); // titles; "+" before a completed one
    QTest::addColumn<QStringList>("tasks");
    QTest::addColumn<QStringList>("blockers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("plain");

    QTest::newRow("nothing anywhere") << true << QStringList{} << QStringList{} << QStringList{} << QStringList{}
                                      << QString();
    QTest::newRow("no previous day, empty day") << false << QStringList{} << QStringList{} << QStringList{}
                                                << QStringList{} << QString();
    QTest::newRow("only a blocker, previous day without tasks")
        << true << QStringList{} << QStringList{} << QStringList{"VPN is down"} << QStringList{}
        << "Blockers\n- VPN is down\n";
    QTest::newRow("yesterday only, open tasks keep their order")
        << true << QStringList{"b", "+a", "c", "+d"} << QStringList{} << QStringList{} << QStringList{}
        << "Yesterday\n- [x] a\n- [x] d\n- [ ] b\n- [ ] c\n";
    QTest::newRow("every section")
        << true << QStringList{"+a"} << QStringList{"t"} << QStringList{"b1", "b2"} << QStringList{"q"}
        << "Yesterday\n- [x] a\n\nToday\n- [ ] t\n\nBlockers\n- b1\n- b2\n\nQuestions\n- q\n";
    QTest::newRow("new lines in a title stay on the item's line")
        << false << QStringList{} << QStringList{"first\nsecond"} << QStringList{} << QStringList{" q\t"}
        << "Today\n- [ ] first second\n\nQuestions\n- q\n";
}

void TestStandUp::sections()
{
    QFETCH(bool, withPrevious);
    QFETCH(QStringList, previousTasks);
    QFETCH(QStringList, tasks);
    QFETCH(QStringList, blockers);
    QFETCH(QStringList, questions);
    QFETCH(QString, plain);

    const auto taskList = [](const QStringList &titles) {
        Json list = Json::array();
        for (const QString &t : titles) {
            const bool done = t.startsWith('+');
            list.push_back(task(done ? t.mid(1).toUtf8().constData() : t.toUtf8().constData(), done));
        }
        return list;
    };
    const auto itemList = [](const QStringList &titles) {
        Json list = Json::array();
        for (const QString &t : titles)
            list.push_back(item(t.toUtf8().constData()));
        return list;
    };
    const DayRecord previous = dayOf("2025-03-13", taskList(previousTasks));
    const DayRecord shown = dayOf("2025-03-14", taskList(tasks), itemList(blockers), itemList(questions));
    const StandUpText text = buildStandUp(withPrevious ? &previous : nullptr, shown, Json::array());
    QCOMPARE(text.plain, plain);
    QCOMPARE(text.isEmpty(), plain.isEmpty());
    QCOMPARE(text.markdown.isEmpty(), plain.isEmpty());
}

void TestStandUp::previousHeading_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("heading");
    QTest::newRow("the day before") << "2025-03-13" << "2025-03-14" << "Yesterday";
    QTest::newRow("across a year") << "2024-12-31" << "2025-01-01" << "Yesterday";
    QTest::newRow("Friday before a Monday") << "2025-03-14" << "2025-03-17" << "Friday";
    QTest::newRow("six days back") << "2025-03-11" << "2025-03-17" << "Tuesday";
    QTest::newRow("a week back") << "2025-03-10" << "2025-03-17" << "Monday, March 10";
    QTest::newRow("months back") << "2024-12-20" << "2025-03-17" << "Friday, December 20";
}

void TestStandUp::previousHeading()
{
    QFETCH(QString, previous);
    QFETCH(QString, shown);
    QFETCH(QString, heading);
    QCOMPARE(previousDayHeading(parseDateId(previous), parseDateId(shown)), heading);
}

void TestStandUp::previousRecordedDay_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("previous");
    QTest::newRow("the latest before, in any order")
        << QStringList{"2025-03-10", "2025-03-14", "2025-03-12"} << "2025-03-17" << "2025-03-14";
    QTest::newRow("planned days after it are not the previous day")
        << QStringList{"2025-03-20", "2025-03-17", "2025-03-18", "2025-03-13"} << "2025-03-17" << "2025-03-13";
    QTest::newRow("none before") << QStringList{"2025-03-17", "2025-03-18"} << "2025-03-17" << "";
    QTest::newRow("empty list") << QStringList{} << "2025-03-17" << "";
    // "*": a day planned ahead and never confirmed.
    QTest::newRow("an unconfirmed plan is no day worked")
        << QStringList{"2025-03-13", "2025-03-14*"} << "2025-03-17" << "2025-03-13";
    QTest::newRow("only Date ids count") << QStringList{"2025-03-14 (1)", "2025-03-1", "2025-03-11"}
                                         << "2025-03-17" << "2025-03-11";
}

void TestStandUp::previousRecordedDay()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, shown);
    QFETCH(QString, previous);
    std::vector<DaySummary> days;
    for (const QString &id : ids) {
        DaySummary day{QString(id).remove('*'), true};
        day.planned = id.endsWith('*');
        days.push_back(day);
    }
    QCOMPARE(morvanta::previousRecordedDay(days, shown), previous);
}

void TestStandUp::markdownShowsTitlesAsWritten()
{
    // One tracker: a task without a tracker of its own takes it. A link
    // base with a space or parentheses still makes one link, encoded.
    const Json oneTracker = Json::array({{{"id", "t"}, {"url", "https://x.example/a (b)/"}}});
    const Json parens = Json::array({{{"id", "t"}, {"url", "https://x.example/a_(b)/"}}});
    const DayRecord shown = dayOf("2025-03-14", Json::array({
                                                    task("# not a heading", false, "T-1"),
                                                    task("1. not a list <b>bold</b> & `code` a|b ~x~", false),
                                                    task("- not a list_either", false),
                                                }));
    const StandUpText spaced = buildStandUp(nullptr, shown, oneTracker);
    QCOMPARE(spaced.markdown,
             QStringLiteral("## Today\n"
                            "- [ ] \\# not a heading ([T-1](https://x.example/a%20\\(b\\)/T-1))\n"
                            "- [ ] 1\\. not a list \\<b\\>bold\\</b\\> \\& \\`code\\` a\\|b \\~x\\~\n"
                            "- [ ] \\- not a list\\_either\n"));
    QCOMPARE(spaced.plain,
             QStringLiteral("Today\n"
                            "- [ ] # not a heading (T-1 https://x.example/a%20(b)/T-1)\n"
                            "- [ ] 1. not a list <b>bold</b> & `code` a|b ~x~\n"
                            "- [ ] - not a list_either\n"));
    QVERIFY(buildStandUp(nullptr, shown, parens)
                .markdown.contains(QStringLiteral("[T-1](https://x.example/a_\\(b\\)/T-1)")));
}

void TestStandUp::linksAreEncoded_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("plain");
    // The address a click on the badge opens, character for character.
    QTest::newRow("spaces") << "https://t.example/issues/" << "ABC 12 3"
                            << "[ABC 12 3](https://t.example/issues/ABC%2012%203)"
                            << "ABC 12 3 https://t.example/issues/ABC%2012%203";
    QTest::newRow("percent, quote, angle brackets")
        << "https://t.example/q?id=" << "50% \"a\" <b>"
        << "[50% \"a\" \\<b\\>](https://t.example/q?id=50%25%20%22a%22%20%3Cb%3E)"
        << "50% \"a\" <b> https://t.example/q?id=50%25%20%22a%22%20%3Cb%3E";
    QTest::newRow("already encoded stays as it is")
        << "https://t.example/issues/" << "ABC%2012"
        << "[ABC%2012](https://t.example/issues/ABC%2012)"
        << "ABC%2012 https://t.example/issues/ABC%2012";
    QTest::newRow("a fragment is kept") << "https://t.example/browse/" << "EP-1#x"
                                        << "[EP-1#x](https://t.example/browse/EP-1#x)"
                                        << "EP-1#x https://t.example/browse/EP-1#x";
    QTest::newRow("letters outside ASCII") << "https://t.example/browse/" << "ÄB-1"
                                           << "[ÄB-1](https://t.example/browse/%C3%84B-1)"
                                           << "ÄB-1 https://t.example/browse/%C3%84B-1";
    // A base that is no web address makes no links: the reference is text,
    // as its badge is.
    QTest::newRow("base without a scheme") << "linear.app/acme/issue/" << "ABC 12" << "ABC 12" << "ABC 12";
}

void TestStandUp::linksAreEncoded()
{
    QFETCH(QString, url);
    QFETCH(QString, ticket);
    QFETCH(QString, markdown);
    QFETCH(QString, plain);
    const Json trackers = Json::array({{{"id", "t"}, {"url", url.toStdString()}}});
    const Json tasks = Json::array({task("Fix", false, ticket.toUtf8().constData())});
    const StandUpText text = buildStandUp(nullptr, dayOf("2025-03-14", tasks), trackers);
    QCOMPARE(text.markdown, QStringLiteral("## Today\n- [ ] Fix (") + markdown + QStringLiteral(")\n"));
    QCOMPARE(text.plain, QStringLiteral("Today\n- [ ] Fix (") + plain + QStringLiteral(")\n"));
}

QTEST_GUILESS_MAIN(TestStandUp)
#include "tst_standup.moc"
