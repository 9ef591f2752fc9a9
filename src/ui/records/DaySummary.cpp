#include "DaySummary.h"

#include <QJSValue>

#include <algorithm>

namespace morvanta {

namespace {

bool hasText(std::string_view text)
{
    // Notes of nothing but white space (Unicode white space included) are
    // no notes.
    return !QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().isEmpty();
}

QVariantMap asMap(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant().toMap();
    return value.toMap();
}

} // namespace

bool DaySummary::isAbsence() const
{
    return dayType == QLatin1String("sick") || dayType == QLatin1String("annual-leave");
}

std::optional<DaySummary> summarizeDay(const std::string &id, RecordDoc::Value record, std::string &error)
{
    if (!record.isObject()) {
        error = "day record is not an object";
        return std::nullopt;
    }
    const RecordDoc::Value tasks = record.member("tasks");
    const RecordDoc::Value blockers = record.member("blockers");
    const RecordDoc::Value questions = record.member("questions");
    for (auto [list, name] : {std::pair{tasks, "tasks"}, {blockers, "blockers"}, {questions, "questions"}}) {
        if (!list.isArray()) {
            error = "day record " + id + " has no list " + name;
            return std::nullopt;
        }
    }

    DaySummary out;
    out.id = QString::fromStdString(id);
    if (const RecordDoc::Value office = record.member("inOffice"); office.isBoolean())
        out.inOffice = office.asBoolean();
    out.taskCount = static_cast<int>(tasks.size());
    tasks.forEachItem([&](RecordDoc::Value task) {
        if (task.member("completed").asBoolean())
            ++out.completedTaskCount;
    });
    out.blockerCount = static_cast<int>(blockers.size());
    out.questionCount = static_cast<int>(questions.size());
    const RecordDoc::Value notes = record.member("notes");
    out.hasNotes = notes.isString() && hasText(notes.asString());
    if (const RecordDoc::Value type = record.member("dayType"); type.isString()) {
        const std::string_view key = type.asString();
        out.dayType = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
    }
    out.planned = record.member("planned").asBoolean();
    return out;
}

QVariantMap daySummaryToVariant(const DaySummary &s)
{
    QVariantMap map{
        {QStringLiteral("id"), s.id},
        {QStringLiteral("taskCount"), s.taskCount},
        {QStringLiteral("completedTaskCount"), s.completedTaskCount},
        {QStringLiteral("blockerCount"), s.blockerCount},
        {QStringLiteral("questionCount"), s.questionCount},
        {QStringLiteral("hasNotes"), s.hasNotes},
    };
    if (s.inOffice)
        map.insert(QStringLiteral("inOffice"), *s.inOffice);
    if (!s.dayType.isEmpty())
        map.insert(QStringLiteral("dayType"), s.dayType);
    if (s.planned)
        map.insert(QStringLiteral("planned"), true);
    return map;
}

QVariantList daySummariesToVariant(const std::vector<DaySummary> &summaries)
{
    QVariantList out;
    out.reserve(static_cast<qsizetype>(summaries.size()));
    for (const DaySummary &s : summaries)
        out.append(daySummaryToVariant(s));
    return out;
}

DaySummary daySummaryFromVariant(const QVariant &value)
{
    const QVariantMap map = asMap(value);
    DaySummary s;
    s.id = map.value(QStringLiteral("id")).toString();
    const QVariant office = map.value(QStringLiteral("inOffice"));
    if (office.isValid() && !office.isNull())
        s.inOffice = office.toBool();
    s.taskCount = map.value(QStringLiteral("taskCount")).toInt();
    s.completedTaskCount = map.value(QStringLiteral("completedTaskCount")).toInt();
    s.blockerCount = map.value(QStringLiteral("blockerCount")).toInt();
    s.questionCount = map.value(QStringLiteral("questionCount")).toInt();
    s.hasNotes = map.value(QStringLiteral("hasNotes")).toBool();
    if (const QVariant type = map.value(QStringLiteral("dayType")); type.typeId() == QMetaType::QString)
        s.dayType = type.toString();
    s.planned = map.value(QStringLiteral("planned")).toBool();
    return s;
}

std::vector<DaySummary> daySummariesFromVariant(const QVariantList &list)
{
    std::vector<DaySummary> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    for (const QVariant &item : list) {
        const QVariantMap map = asMap(item);
        if (map.value(QStringLiteral("id")).typeId() != QMetaType::QString)
            continue;
        out.push_back(daySummaryFromVariant(map));
    }
    return out;
}

} // namespace morvanta
