#include "DayRecord.h"

#include "DayClock.h"

#include "ui/frame/Log.h"

#include <QUuid>

#include <algorithm>

namespace morvanta {

namespace {

// The member `key` of an object as text, when it is a string.
std::optional<QString> optionalText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get_ref<const std::string &>());
}

QString memberText(const Json &object, const char *key)
{
    return object.is_object() ? optionalText(object, key).value_or(QString()) : QString();
}

bool isStringArray(const Json &value)
{
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json &v) { return v.is_string(); });
}

const Json &emptyArray()
{
    static const Json empty = Json::array();
    return empty;
}

// How a field of an item takes a change.
enum class FieldKind { RequiredText, OptionalText, Flag, TextList };

struct Field {
    const char *name;
    FieldKind kind;
};

const std::vector<Field> &fieldsOf(DayList list)
{
    static const std::vector<Field> taskFields = {
        {"labels", FieldKind::TextList},    {"title", FieldKind::RequiredText},
        {"completed", FieldKind::Flag},     {"ticket", FieldKind::OptionalText},
        {"epic", FieldKind::OptionalText},  {"tracker", FieldKind::OptionalText},
        {"notes", FieldKind::OptionalText},
    };
    static const std::vector<Field> titleOnly = {{"title", FieldKind::RequiredText}};
    return list == DayList::Tasks ? taskFields : titleOnly;
}

// Index of the first object item whose `id` is `itemId`, or -1.
std::ptrdiff_t indexOf(const Json &items, const std::string &itemId)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Json &item = items[i];
        if (item.is_object()) {
            const auto it = item.find("id");
            if (it != item.end() && it->is_string() && it->get_ref<const std::string &>() == itemId)
                return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

// A copy of an item list with every object item under a new id.
Json copyWithNewIds(const Json &items, const DayRecord::IdMaker &makeId)
{
    Json out = Json::array();
    if (!items.is_array())
        return out;
    for (const Json &item : items) {
        Json copy = item;
        if (copy.is_object())
            copy["id"] = makeId().toStdString();
        out.push_back(std::move(copy));
    }
    return out;
}

} // namespace

QString dateIdOf(const QDate &date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QString todayDateId()
{
    return dateIdOf(DayClock::now().date());
}

QDate parseDateId(const QString &id)
{
    if (id.size() != 10)
        return {};
    // Written back, the date must give the same text: no sign, no field of
    // another width, nothing the parser let through that a Date id lacks.
    const QDate date = QDate::fromString(id, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() && dateIdOf(date) == id ? date : QDate();
}

const std::vector<DayType> &dayTypes()
{
    static const std::vector<DayType> types = {
        {QStringLiteral("work"), QStringLiteral("Work")},
        {QStringLiteral("sick"), QStringLiteral("Absence - sick day")},
        {QStringLiteral("annual-leave"), QStringLiteral("Absence - annual leave")},
    };
    return types;
}

bool isDayTypeKey(const QString &key)
{
    const auto &types = dayTypes();
    return std::any_of(types.begin(), types.end(), [&](const DayType &t) { return t.key == key; });
}

QString newItemId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

const char *dayListKey(DayList list)
{
    switch (list) {
    case DayList::Tasks:
        return "tasks";
    case DayList::Blockers:
        return "blockers";
    case DayList::Questions:
        return "questions";
    }
    return "tasks";
}

bool isPlannedRecord(const Json &record)
{
    if (!record.is_object())
        return false;
    const auto it = record.find("planned");
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

Json makeTask(const QString &id, const QString &title, const std::optional<QString> &ticket,
              const std::optional<QString> &epic, const std::optional<QString> &tracker,
              const QStringList &labels)
{
    Json labelIds = Json::array();
    for (const QString &label : labels)
        labelIds.push_back(label.toStdString());
    Json task = {{"id", id.toStdString()},
                 {"labels", std::move(labelIds)},
                 {"title", title.toStdString()},
                 {"completed", false}};
    const auto putOptional = [&task](const char *key, const std::optional<QString> &value) {
        if (value && !value->isEmpty())
            task[key] = value->toStdString();
    };
    putOptional("ticket", ticket);
    putOptional("epic", epic);
    putOptional("tracker", tracker);
    return task;
}

DayRecord DayRecord::fromStored(const Json &stored, const QString &dateId)
{
    Json json = stored.is_object() ? stored : Json::object();
    json["id"] = dateId.toStdString();
    return DayRecord(std::move(json));
}

DayRecord DayRecord::newDay(const QString &dateId)
{
    return DayRecord(Json{{"id", dateId.toStdString()},
                          {"inOffice", false},
                          {"dayType", "work"},
                          {"tasks", Json::array()},
                          {"blockers", Json::array()},
                          {"questions", Json::array()}});
}

DayRecord DayRecord::plannedDay(const QString &dateId, bool inOffice)
{
    DayRecord day = newDay(dateId);
    day.m_json["inOffice"] = inOffice;
    day.m_json["planned"] = true;
    return day;
}

DayRecord DayRecord::importedFrom(const Json &previous, const QString &dateId, const IdMaker &makeId)
{
    const Json source = previous.is_object() ? previous : Json::object();
    const auto inOffice = source.find("inOffice");
    const auto dayType = source.find("dayType");
    Json json = {
        {"id", dateId.toStdString()},
        {"inOffice", inOffice != source.end() && inOffice->is_boolean() && inOffice->get<bool>()},
        {"dayType", dayType != source.end() && dayType->is_string() ? *dayType : Json("work")},
    };
    for (DayList list : {DayList::Tasks, DayList::Blockers, DayList::Questions}) {
        const auto items = source.find(dayListKey(list));
        json[dayListKey(list)] = items != source.end() ? copyWithNewIds(*items, makeId) : Json::array();
    }
    const auto notes = source.find("notes");
    if (notes != source.end() && notes->is_string() && !notes->get_ref<const std::string &>().empty())
        json["notes"] = *notes;
    return DayRecord(std::move(json));
}

QString DayRecord::id() const
{
    return memberText(m_json, "id");
}

Json DayRecord::stored() const
{
    Json out = m_json;
    out.erase("id");
    return out;
}

bool DayRecord::inOffice() const
{
    const auto it = m_json.find("inOffice");
    return it != m_json.end() && it->is_boolean() && it->get<bool>();
}

bool DayRecord::planned() const
{
    return isPlannedRecord(m_json);
}

QString DayRecord::dayType() const
{
    return optionalText(m_json, "dayType").value_or(QStringLiteral("work"));
}

bool DayRecord::hasDayType() const
{
    return m_json.contains("dayType");
}

std::optional<QString> DayRecord::notes() const
{
    return optionalText(m_json, "notes");
}

const Json &DayRecord::items(DayList list) const
{
    const auto it = m_json.find(dayListKey(list));
    return it != m_json.end() && it->is_array() ? *it : emptyArray();
}

void DayRecord::setInOffice(bool inOffice)
{
    m_json["inOffice"] = inOffice;
}

bool DayRecord::setDayType(const QString &key)
{
    if (!isDayTypeKey(key))
        return false;
    m_json["dayType"] = key.toStdString();
    if (key != QLatin1String("work"))
        m_json["inOffice"] = true;
    return true;
}

void DayRecord::setNotes(const QString &text)
{
    if (text.isEmpty())
        m_json.erase("notes");
    else
        m_json["notes"] = text.toStdString();
}

Json &DayRecord::mutableItems(DayList list)
{
    Json &items = m_json[dayListKey(list)];
    if (!items.is_array()) {
        if (!items.is_null())
            qCWarning(lcMorvanta) << "Day" << id() << "held no list in" << dayListKey(list) << "- starting it anew";
        items = Json::array();
    }
    return items;
}

void DayRecord::appendItem(DayList list, Json item)
{
    mutableItems(list).push_back(std::move(item));
}

void DayRecord::insertItem(DayList list, Json item, const QString &beforeId)
{
    Json &items = mutableItems(list);
    const std::ptrdiff_t at = beforeId.isEmpty() ? -1 : indexOf(items, beforeId.toStdString());
    if (at < 0)
        items.push_back(std::move(item));
    else
        items.insert(items.begin() + at, std::move(item));
}

void DayRecord::updateItem(DayList list, const QString &itemId, const Json &changes)
{
    if (!changes.is_object())
        return;
    const auto listIt = m_json.find(dayListKey(list));
    if (listIt == m_json.end() || !listIt->is_array())
        return;
    const std::ptrdiff_t index = indexOf(*listIt, itemId.toStdString());
    if (index < 0)
        return;
    Json &item = (*listIt)[static_cast<std::size_t>(index)];
    for (const Field &field : fieldsOf(list)) {
        const auto change = changes.find(field.name);
        if (change == changes.end())
            continue;
        const Json &value = *change;
        bool fits = false;
        switch (field.kind) {
        case FieldKind::OptionalText:
            if (value.is_null() || (value.is_string() && value.get_ref<const std::string &>().empty())) {
                item.erase(field.name);
                continue;
            }
            fits = value.is_string();
            break;
        case FieldKind::RequiredText:
            fits = value.is_string();
            break;
        case FieldKind::Flag:
            fits = value.is_boolean();
            break;
        case FieldKind::TextList:
            fits = isStringArray(value);
            break;
        }
        if (fits)
            item[field.name] = value;
        else
            qCWarning(lcMorvanta) << "Day" << id() << "ignored a change of" << field.name << "to"
                                  << QString::fromStdString(value.dump());
    }
}

void DayRecord::deleteItem(DayList list, const QString &itemId)
{
    const auto listIt = m_json.find(dayListKey(list));
    if (listIt == m_json.end() || !listIt->is_array())
        return;
    const std::ptrdiff_t index = indexOf(*listIt, itemId.toStdString());
    if (index >= 0)
        listIt->erase(listIt->begin() + index);
}

bool DayRecord::reorderItems(DayList list, const QString &movedId, const QString &targetId)
{
    const auto listIt = m_json.find(dayListKey(list));
    if (listIt == m_json.end() || !listIt->is_array())
        return false;
    Json &items = *listIt;
    const std::ptrdiff_t from = indexOf(items, movedId.toStdString());
    const std::ptrdiff_t to = indexOf(items, targetId.toStdString());
    if (from < 0 || to < 0)
        return false;
    Json moved = std::move(items[static_cast<std::size_t>(from)]);
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, std::move(moved));
    return true;
}

} // namespace morvanta
