#pragma once

#include "FileIo.h"
#include "FileUpdate.h"
#include "Outcome.h"
#include "RecordDoc.h"
#include "RecordScan.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvanta {

// Records as JSON files: <database folder>/<schema>/<id>.json. The database
// folder is looked up in the settings file at every call.
//
// Listings (dbList, dbScan and their kept forms) keep the records they
// parsed, as shared RecordDoc documents, per schema folder, and reuse a kept record for a file whose identity
// (fileio::FileIdentity: device, inode, size, modification and change time)
// is the same at the next listing. Any difference (a file replaced by
// rename, rewritten in place, touched back to an old time) means the file is
// read again, and a removed file is simply not listed, so a listing always
// answers what reading every file would give. Files that failed are read
// every time. File times can be coarser than their nanoseconds (a clock
// tick, two seconds on some file systems), so a file changed shortly before
// a listing started (listingSettleTime) is not kept. What is kept is
// dropped when the settings name another database folder and is bound in
// size (listingMemoryLimit); past the bound files are read every time.
class RecordStore {
public:
    static Outcome ensureDatabaseDir(const std::string &path);
    static Outcome dbList(const std::string &schema);
    // Like dbList, but a file that cannot be read or parsed does not fail the
    // whole listing: answers {"records": [...], "failures": [{"file": NAME,
    // "reason": TEXT}]}, where `records` holds every readable record in the
    // order and form dbList gives them, and each failure names the file
    // (its name in the folder, ".json" included) and the error dbList would
    // have failed with; `modified` maps every listed file's name to the
    // time it was last written, in milliseconds since the epoch, and
    // `versions` its version as dbUpdate gives it. A missing
    // schema folder answers empty lists; a
    // bad schema name, missing settings or a folder that cannot be listed
    // still fail the command. Nothing in the folder is written, renamed or
    // removed, but for the temporaries that writes which died left behind,
    // which every listing clears away (fileio::removeStaleTemporary).
    static Outcome dbScan(const std::string &schema);

    // The listings in the form they are kept: dbList's records, and dbScan's
    // answer. Give the failure the command would answer, or nothing.
    static std::optional<Failure> listRecords(const std::string &schema, std::vector<ListedRecord> &out);
    // listRecords one record at a time, for a caller that writes each record
    // out and lets it go: `each` gets every record in the listing's order as
    // soon as it is read. On a failure `each` has had the records before the
    // failing file, and the error text is given.
    static std::optional<Failure> eachRecord(const std::string &schema,
                                                 const std::function<void(ListedRecord &&)> &each);
    static std::optional<Failure> scanRecords(const std::string &schema, RecordScan &out);
    // A listed record as dbList gives it (an object with its "id" set), and
    // a scan as dbScan answers it.
    static Json recordJson(const ListedRecord &record);
    static Json scanJson(const RecordScan &scan);
    static Outcome dbGet(const std::string &schema, const std::string &id);
    static Outcome dbGetPrevious(const std::string &schema, const std::string &currentId);
    static Outcome dbSet(const std::string &schema, const std::string &id, const Json &data);
    // Read, change, write without losing a change made meanwhile by someone
    // else (another computer through a sync client): the file is read,
    // `change` works out the new record from it, and the result replaces the
    // file only if the file is still the one that was read (same device,
    // inode, size, modification and change time) right before the rename;
    // otherwise everything starts again from the new file. A record that
    // did not exist is created only where still no file is. Answers
    //   {"record": R, "written": W, "refused": null or TEXT, "version": V}
    // where R is the stored record after the update (null when there is no
    // file), W whether this call wrote it, and V the identity of the file
    // now in place ("device:inode:size:modified-ns", null when none); V
    // stays the same when the file is renamed to another name of the folder.
    // Fails, writing nothing, when the file cannot be read or parsed, or
    // when it kept changing through every attempt.
    static Outcome dbUpdate(const std::string &schema, const std::string &id, const RecordChangeFn &change);
    // Removes the record file: it goes to the desktop's Trash (Trash.h),
    // answering {"trash": PATH} with its place there; where no Trash can be
    // had it is deleted, answering {"trash": null}, and the diagnostic log
    // says so. No file answers null.
    static Outcome dbDelete(const std::string &schema, const std::string &id);
    // Puts a copy of the record file as it is now into the Trash, the file
    // staying where it is: for a record that is about to be replaced whole.
    // Answers as dbDelete does; where no Trash can be had nothing is copied
    // and the diagnostic log says so.
    static Outcome dbTrashCopy(const std::string &schema, const std::string &id);

    // Forgets every record the listings kept; the next listing reads every
    // file again.
    static void forgetListings();
    // Record files read by listings since the process started.
    static std::size_t filesReadByListings();
    // The most memory the records kept by the listings take
    // (RecordDoc::memoryBytes; 64 MiB unless set).
    static std::size_t listingMemoryLimit();
    static void setListingMemoryLimit(std::size_t bytes);
    // How long a file must be left unchanged before a listing keeps what it
    // read of it (two seconds unless set).
    static std::chrono::milliseconds listingSettleTime();
    static void setListingSettleTime(std::chrono::milliseconds time);

    // A file identity as the version text of dbUpdate's answer.
    static std::string versionOf(const fileio::FileIdentity &identity);
};

} // namespace morvanta
