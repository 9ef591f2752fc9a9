#include "FileUpdate.h"

namespace morvanta {

namespace fs = std::filesystem;

std::string fileVersion(const fileio::FileIdentity &identity)
{
    return std::to_string(identity.device) + ':' + std::to_string(identity.inode) + ':' +
           std::to_string(identity.size) + ':' + std::to_string(identity.modifiedNs);
}

Outcome updateFile(const fs::path &file, const RecordChangeFn &change, const FileUpdateRules &rules)
{
    const auto answer = [](Json record, bool written, const std::optional<std::string> &refused,
                           const std::optional<fileio::FileIdentity> &identity) {
        return Outcome::success(Json{{"record", std::move(record)},
                                     {"written", written},
                                     {"refused", refused ? Json(*refused) : Json()},
                                     {"version", identity ? Json(fileVersion(*identity)) : Json()}});
    };

    // Each round reads the file as it is now; a round ends early only when
    // the file changed between that read and the moment of the rename.
    constexpr int attempts = 8;
    for (int round = 0; round < attempts; ++round) {
        std::optional<fileio::FileIdentity> read;
        Json current;
        if (fileio::hasEntry(file)) {
            std::string cause;
            fileio::FileIdentity identity;
            const auto text = fileio::readUtf8File(file, cause, identity);
            if (!text)
                return Outcome::failure(rules.readFailed + cause);
            auto value = rules.parse(*text, cause);
            if (!value)
                return Outcome::failure(cause);
            current = std::move(*value);
            read = identity;
        }

        RecordChange next = change(current);
        if (next.result == RecordChange::Result::Keep)
            return answer(std::move(current), false, std::nullopt, read);
        if (next.result == RecordChange::Result::Refuse)
            return answer(std::move(current), false, next.reason, read);

        if (!read && rules.prepareFolder) {
            if (auto error = rules.prepareFolder())
                return Outcome::failure(*error);
        }
        std::string cause;
        const auto text = rules.serialize(next.data, cause);
        if (!text)
            return Outcome::failure(cause);

        const auto stillSame = [&] {
            std::string error;
            const auto now = fileio::identityOf(file, &error);
            return error.empty() && now == read;
        };
        bool changed = false;
        if (auto error = fileio::replaceFileIf(file, *text, stillSame, !read, changed))
            return Outcome::failure(rules.writeFailed + *error);
        if (changed)
            continue;
        return answer(std::move(next.data), true, std::nullopt, fileio::identityOf(file));
    }
    return Outcome::failure(rules.keptChanging);
}

} // namespace morvanta
