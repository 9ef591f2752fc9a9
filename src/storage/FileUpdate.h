#pragma once

#include "FileIo.h"
#include "Outcome.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace morvanta {

// One change of a record, worked out against what the file holds at the
// moment of writing rather than against an older copy in memory.
struct RecordChange {
    enum class Result {
        // Store `data` as the record.
        Write,
        // Nothing to write: the record already is as the change wants it.
        Keep,
        // The change no longer applies to this record (`reason` says why);
        // nothing is written.
        Refuse,
    };
    Result result = Result::Keep;
    Json data;
    std::string reason;

    static RecordChange write(Json data) { return {Result::Write, std::move(data), {}}; }
    static RecordChange keep() { return {Result::Keep, nullptr, {}}; }
    static RecordChange refuse(std::string reason) { return {Result::Refuse, nullptr, std::move(reason)}; }
};

// Works one change out from the stored record, or from null when there is
// no file. Called on the store's thread, possibly more than once for one
// update (each time the file changed under it), so it must only depend on
// its argument and on values it holds.
using RecordChangeFn = std::function<RecordChange(const Json &current)>;

// How updateFile() reads and writes one kind of file, and what its failures
// say. Every failure text handed back by these functions is the whole text.
struct FileUpdateRules {
    // The value the change sees for the text of the file; nothing, with
    // `error` set, when the text is not such a value.
    std::function<std::optional<Json>(const std::string &text, std::string &error)> parse;
    // The text to store for a value the change wrote; nothing, with `error`
    // set, when it cannot be stored. May replace `value` with the form that
    // is actually stored.
    std::function<std::optional<std::string>(Json &value, std::string &error)> serialize;
    // Makes the folder of a file about to be created where none was; answers
    // the failure text.
    std::function<std::optional<std::string>()> prepareFolder;
    // Put before the cause of a read or a write that failed.
    std::string readFailed;
    std::string writeFailed;
    // The failure when the file changed through every attempt.
    std::string keptChanging;
};

// Read, change, write without losing a change made meanwhile by someone else
// (another computer through a sync client): the file is read, `change` works
// out the new value from it, and the result replaces the file only if the
// file is still the one that was read (same device, inode, size,
// modification and change time) right before the rename; otherwise
// everything starts again from the new file. A file that did not exist is
// created only where still no file is. Answers
//   {"record": R, "written": W, "refused": null or TEXT, "version": V}
// where R is the stored value after the update (null when there is no file),
// W whether this call wrote it, and V the identity of the file now in place
// (fileVersion(), null when none). Fails, writing nothing, when the file
// cannot be read or parsed (a link that leads nowhere is such a file, not
// a missing one: fileio::hasEntry), or when it kept changing through every
// attempt.
Outcome updateFile(const std::filesystem::path &file, const RecordChangeFn &change, const FileUpdateRules &rules);

// A file identity as the version text of updateFile's answer:
// "device:inode:size:modified-ns".
std::string fileVersion(const fileio::FileIdentity &identity);

} // namespace morvanta
