#include "StandUp.h"

#include "host/UrlOpener.h"
#include "ui/catalog/TrackerLinks.h"
#include "ui/records/DayFormat.h"

#include <optional>
#include <vector>

namespace morvanta {

namespace {

QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// One line per item: new lines and tabs inside a title become spaces.
QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return text.trimmed();
}

// Text that Markdown shows as written: a backslash before each character
// that could start emphasis, code, a link, an HTML tag or entity, a table
// cell or strike-through, and before what would make the start of an item
// a heading or a nested list ("# ", "- ", "1. ").
QString escapeMarkdown(const QString &text)
{
    static const QString special = QStringLiteral("\\`*_[]<>|~&");
    QString out;
    out.reserve(text.size() + 8);
    int digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool listStart = (i == 0 && (c == QLatin1Char('#') || c == QLatin1Char('+') || c == QLatin1Char('-')))
                               || (i > 0 && i == digits && (c == QLatin1Char('.') || c == QLatin1Char(')')));
        if (special.contains(c) || listStart)
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// A link destination as Markdown reads it back unchanged: the link is fully
// percent-encoded (no spaces or angle brackets are left in it), so only
// parentheses and backslashes need a backslash before them.
QString markdownDestination(const QString &url)
{
    QString out;
    for (const QChar c : url) {
        if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

struct Reference {
    QString prefix; // "" for the ticket, "epic " for the epic
    QString text;
    QString link;   // "" without a tracker link
};

struct Lines {
    QStringList markdown;
    QStringList plain;
};

void addTask(Lines &lines, const Json &task, const Json &trackers)
{
    const QString title = oneLine(textOf(task.value("title", Json())));
    const bool completed = task.value("completed", Json()).is_boolean() && task["completed"].get<bool>();
    const std::optional<std::string> base = linkBaseOfTask(task, trackers);

    std::vector<Reference> references;
    for (const auto &[key, prefix] : {std::pair{"ticket", ""}, std::pair{"epic", "epic "}}) {
        const QString reference = oneLine(textOf(task.value(key, Json())));
        if (reference.isEmpty())
            continue;
        // Encoded as the badge's link is when it is opened: a ticket with a
        // space pasted from here must still be one working address.
        const QString link
            = base ? linkUrl(QString::fromStdString(referenceLink(*base, textOf(task[key]).toStdString())))
                         .toString(QUrl::FullyEncoded)
                   : QString();
        references.push_back({QString::fromLatin1(prefix), reference, link});
    }

    const QString mark = completed ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] ");
    QString markdown = mark + escapeMarkdown(title);
    QString plain = mark + title;
    if (!references.empty()) {
        QStringList md, pl;
        for (const Reference &r : references) {
            const QString text = escapeMarkdown(r.text);
            if (r.link.isEmpty()) {
                md << r.prefix + text;
                pl << r.prefix + r.text;
            } else {
                md << r.prefix + QLatin1Char('[') + text + QStringLiteral("](") + markdownDestination(r.link)
                          + QLatin1Char(')');
                pl << r.prefix + r.text + QLatin1Char(' ') + r.link;
            }
        }
        markdown += QStringLiteral(" (") + md.join(QStringLiteral(", ")) + QLatin1Char(')');
        plain += QStringLiteral(" (") + pl.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    lines.markdown << markdown;
    lines.plain << plain;
}

// The tasks of a day; with `completedFirst`, the completed ones before the
// open ones, each in their order of the day.
Lines taskLines(const DayRecord &day, const Json &trackers, bool completedFirst)
{
    Lines lines;
    const Json &tasks = day.items(DayList::Tasks);
    const auto isCompleted = [](const Json &task) {
        return task.value("completed", Json()).is_boolean() && task["completed"].get<bool>();
    };
    for (int pass = completedFirst ? 0 : 1; pass < 2; ++pass) {
        for (const Json &task : tasks) {
            if (!task.is_object())
                continue;
            if (completedFirst && isCompleted(task) != (pass == 0))
                continue;
            addTask(lines, task, trackers);
        }
    }
    return lines;
}

Lines titleLines(const DayRecord &day, DayList list)
{
    Lines lines;
    for (const Json &item : day.items(list)) {
        if (!item.is_object())
            continue;
        const QString title = oneLine(textOf(item.value("title", Json())));
        if (title.isEmpty())
            continue;
        lines.markdown << QStringLiteral("- ") + escapeMarkdown(title);
        lines.plain << QStringLiteral("- ") + title;
    }
    return lines;
}

void addSection(StandUpText &out, const QString &heading, const Lines &lines)
{
    if (lines.plain.isEmpty())
        return;
    if (!out.plain.isEmpty()) {
        out.markdown += QLatin1Char('\n');
        out.plain += QLatin1Char('\n');
    }
    out.markdown += QStringLiteral("## ") + heading + QLatin1Char('\n') + lines.markdown.join(QLatin1Char('\n'))
                    + QLatin1Char('\n');
    out.plain += heading + QLatin1Char('\n') + lines.plain.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

QString previousDayHeading(const QDate &previous, const QDate &shown)
{
    const qint64 daysBack = previous.daysTo(shown);
    if (daysBack == 1)
        return QStringLiteral("Yesterday");
    if (daysBack > 1 && daysBack < 7)
        return formatDateSkeleton(previous, "EEEE");
    return formatDateSkeleton(previous, "EEEEMMMMd");
}

QString previousRecordedDay(std::span<const DaySummary> days, const QString &dateId)
{
    QString best;
    for (const DaySummary &day : days) {
        // A plan left unconfirmed is no day that was worked.
        if (!day.planned && day.id < dateId && day.id > best && parseDateId(day.id).isValid())
            best = day.id;
    }
    return best;
}

StandUpText buildStandUp(const DayRecord *previous, const DayRecord &shown, const Json &trackers)
{
    StandUpText out;
    if (previous) {
        addSection(out, previousDayHeading(parseDateId(previous->id()), parseDateId(shown.id())),
                   taskLines(*previous, trackers, true));
    }
    addSection(out, QStringLiteral("Today"), taskLines(shown, trackers, false));
    addSection(out, QStringLiteral("Blockers"), titleLines(shown, DayList::Blockers));
    addSection(out, QStringLiteral("Questions"), titleLines(shown, DayList::Questions));
    return out;
}

} // namespace morvanta
