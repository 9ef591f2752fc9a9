#pragma once

#include "storage/FileUpdate.h"
#include "storage/Outcome.h"

#include <QAbstractListModel>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <string>
#include <vector>

namespace morvanta {

class UnsavedWrites;

// One screen's copy of the records of a schema ordered by `order` (labels,
// trackers): listed when made (in QML: when complete) and after each
// operation, sorted stably by `order` (records without a number last). Each
// write works its change out from the record as it is on disk, so what
// another computer changed meanwhile is kept and a record it deleted is not
// brought back. As a list model its rows keep their identity by record id
// across listings; roles `recordId`, `record` and one per field.
class RecordCatalog : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { RecordIdRole = Qt::UserRole + 1, RecordRole, FirstFieldRole };

    // The end of an update: true once the record is stored and listed
    // again, or at once when there was nothing to store; false when
    // nothing was stored (a failed write, a value that cannot be stored).
    using Done = std::function<void(bool ok)>;

    bool loading() const { return m_loading; }
    int count() const { return static_cast<int>(m_records.size()); }

    // The records as shown, each with its `id`.
    const std::vector<Json> &records() const { return m_records; }

    // The first listing; later calls do nothing.
    void start();
    // Lists again (a screen shown again).
    Q_INVOKABLE void refresh();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Made in QML: the store client of its engine.
    void classBegin() override;
    void componentComplete() override { start(); }

signals:
    void loadingChanged();
    void countChanged();
    void recordsChanged();

protected:
    // Made in QML: the store client comes from the application context.
    RecordCatalog(std::string schema, QStringList fields, QObject *parent);
    RecordCatalog(UnsavedWrites &writes, std::string schema, QStringList fields, QObject *parent);

    // Which listed records are shown (all, unless a list says otherwise)
    // and in what order (by `order`, records without one last, stably).
    virtual bool shows(const Json &record) const;
    virtual bool before(const Json &a, const Json &b) const;

    UnsavedWrites *writes() const { return m_writes; }
    const std::string &schema() const { return m_schema; }
    QVariantList recordsVariant() const { return m_variants; }

    // Position of the record with this id in the shown list, or -1.
    int indexOf(const QString &id) const;

    // Ids of the shown records and of records added here whose listing has
    // not arrived yet: an id chosen against this set cannot overwrite a
    // record that an earlier add is still writing.
    QSet<QString> takenIds() const;
    // `order` for a new record: the number of records shown, counting adds
    // whose listing has not arrived yet.
    int nextOrder() const;
    void reserve(const QString &id) { m_reserved.insert(id); }
    void release(const QString &id) { m_reserved.remove(id); }

    // Runs `operation` now when the first listing has arrived, else as soon
    // as it arrives: a new record's id and order are only sound against the
    // real list.
    void whenLoaded(std::function<void()> operation);

    // Lists again; `done` runs when the answer has arrived, whatever it was.
    void list(std::function<void()> done = {});

    // Shows `records` at once, before anything is stored. A listing asked for
    // before this call and answered after it is not shown, since it predates
    // the change; the listing that follows the change's writes is.
    void show(std::vector<Json> records);

    // Sets `order` to its position in every record of `records` whose
    // `order` is not its position, in the record as it is on disk; a record
    // no longer on disk is left gone. The writes go out together; `done`
    // runs when all have answered, failed ones included (failures go to the
    // diagnostic log).
    void writePositions(const std::vector<Json> &records, std::function<void()> done);

    // Moves the record `draggedId` to the place of `targetId` (a drop on
    // that record, or Alt+Up/Alt+Down onto a neighbour): shows the new order
    // at once, writes the positions that changed and lists again. Unknown
    // ids do nothing.
    void moveRecord(const QString &draggedId, const QString &targetId);

    // Stores `change` of the record `id` and lists again. `shown` is the
    // record (without `id`) as this list expects it afterwards. `done`
    // answers as an update's end does: true once listed again (also when
    // the record on disk already held the change), false when the write
    // failed or the change was refused; a refusal (the record deleted on
    // another computer) goes to the diagnostic log with its reason, and the
    // list is listed again.
    void updateAndList(const QString &id, RecordChangeFn change, Json shown, Done done);

    // A change that gives the record on disk the fields in which `wanted`
    // differs from `base` (both records without `id`): fields set or changed
    // in `wanted` are set, fields of `base` missing from `wanted` are
    // removed, and every other field stays as it is on disk. With no record
    // on disk it refuses with `whenGone`.
    static RecordChangeFn changedFields(const Json &base, const Json &wanted, const QString &whenGone);
    // A change that creates the record `data` where there is no record, and
    // refuses with `whenTaken` where there is one.
    static RecordChangeFn createOnly(Json data, const QString &whenTaken);
    // The reason of a refused update's answer ("" when it was not refused).
    static QString refusalOf(const Outcome &outcome);

    // The data to store for a listed record: the record without `id`.
    static Json dataOf(const Json &record);
    // An integral number sent from QML arrives as a double; `order` is
    // stored as an integer.
    static Json normalizedOrder(const Json &order);

    void logFailure(const char *what, const Outcome &outcome) const;

private:
    void applyListing(const Json &listing);
    void setRecords(std::vector<Json> records);

    UnsavedWrites *m_writes = nullptr;
    std::string m_schema;
    QStringList m_fields;
    std::vector<Json> m_records;
    QVariantList m_variants;
    QSet<QString> m_reserved;
    std::vector<std::function<void()>> m_waiting;
    quint64 m_shownChanges = 0;
    bool m_loading = true;
    bool m_started = false;
};

// The id of a listed record, "" when it has none.
QString recordId(const Json &record);

} // namespace morvanta
