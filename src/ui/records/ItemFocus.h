#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// The item a screen asked to be shown when a day opens: a search result
// asks, the day's editor takes it once it shows that day, focusing the item
// (which scrolls it into view). In QML the singleton `ItemFocus`:
//   ItemFocus.request("2025-03-14", "tasks", itemId)   // or "notes", ""
//   ItemFocus.take(day.dateId)   // {list, itemId}, or {} when none is wanted
class ItemFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString dateId READ dateId NOTIFY requested)
public:
    explicit ItemFocus(QObject *parent = nullptr) : QObject(parent) {}

    QString dateId() const { return m_dateId; }
    // `list`: "tasks", "blockers", "questions" or "notes".
    Q_INVOKABLE void request(const QString &dateId, const QString &list, const QString &itemId)
    {
        m_dateId = dateId;
        m_list = list;
        m_itemId = itemId;
        emit requested();
    }
    // What was asked for the day, once: the request is then gone.
    Q_INVOKABLE QVariantMap take(const QString &dateId)
    {
        if (dateId.isEmpty() || dateId != m_dateId)
            return {};
        QVariantMap wanted{{QStringLiteral("list"), m_list}, {QStringLiteral("itemId"), m_itemId}};
        m_dateId.clear();
        m_list.clear();
        m_itemId.clear();
        return wanted;
    }

signals:
    void requested();

private:
    QString m_dateId;
    QString m_list;
    QString m_itemId;
};

} // namespace morvanta
