#pragma once

#include "storage/Outcome.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace morvanta {

class UnsavedWrites;

// What this computer knows of a day record's history, for putting a copy
// that a sync client left beside the record back together with it
// (mergeSeparateChanges()): kept per record in the state folder (the
// "base_update" and "base_get" requests), so that it outlives the program.
//
// A record's entry is {"base": B, "written": W} (record objects in stored
// form, without `id`): B is the version both computers are taken to have
// started from, W the version this computer wrote last. The rules keep B a
// version the other computers had too, never one that only this one had:
// - a record read from disk becomes B only when nothing is kept yet. A
//   version read later may be the other computer's side of a conflict (the
//   sync client puts it in place and moves ours to a copy), so it must not
//   become the base;
// - before a change is written here, the record as last read or written
//   (`before`) becomes B when it is not this computer's own last write and
//   holds every change of that write (it came from a computer that had
//   seen it), or when nothing was written here since B; else B stays.
//   W becomes the record as it will be after the change;
// - a record made here (no file before) is its own B and W: every computer
//   starts a day from the same new, empty record;
// - a write answered by the store sets W to the record as written.
// Each rule answers the new entry, or nothing when the entry stays as it is.
namespace baseentry {
std::optional<Json> afterRead(const Json &entry, const Json &read);
std::optional<Json> beforeChange(const Json &entry, const Json &before, const Json &after);
std::optional<Json> afterCreate(const Json &entry, const Json &created);
std::optional<Json> afterWrite(const Json &entry, const Json &written);
// B of an entry, or null.
Json baseOf(const Json &entry);
} // namespace baseentry

// The entries of one store session (one log of unsaved changes): each note
// is sent to the store in order with the record writes, and carried out on
// the store's thread against the entry as it is kept. A note that fails (no
// state folder can be made) is logged and costs only the automatic merge of
// that record.
class BaseVersions : public QObject {
    Q_OBJECT
public:
    // The one of `writes`, made on first use.
    static BaseVersions &of(UnsavedWrites &writes);

    // The day record `dateId` as read from disk.
    void read(const QString &dateId, const Json &stored);
    // A change of the record is about to be sent: `before` as the record was
    // last read or written, `after` as it is shown with the change.
    void changing(const QString &dateId, const Json &before, const Json &after);
    // The record was made here, new.
    void created(const QString &dateId, const Json &stored);
    // The record was written here as `stored`.
    void written(const QString &dateId, const Json &stored);

    // B of the record (null when none, or when it could not be read).
    void base(const QString &dateId, QObject *context, std::function<void(const Json &base)> done);

private:
    explicit BaseVersions(UnsavedWrites &writes);
    void note(const QString &dateId, std::function<std::optional<Json>(const Json &entry)> rule);

    UnsavedWrites &m_writes;
};

} // namespace morvanta
