// Developer tool: drives the command table from standard input.
// Each input line is one request, {"command": NAME, "args": {...}}; each
// answer is one line, {"ok": VALUE} or {"error": TEXT}. It uses the same
// settings file and database folder as the program.
#include "host/CommandRouter.h"
#include "storage/JsonFormat.h"
#include "storage/RecordStore.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

using morvanta::Json;

namespace {

// A request holds its record two levels down, {"args": {"data": RECORD}}:
// a line may nest that much deeper than a record, so that it carries any
// record the store takes, and no deeper.
constexpr int kRequestNesting = morvanta::jsonformat::maxNesting + 2;

void answerError(const std::string &text)
{
    std::cout << Json{{"error", text}}.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
}

// An answer held in memory until it is whole: a listing turns into an
// error when any file fails, so nothing of it can be written before its last
// record. It is kept in large blocks rather than one growing string (no
// copying when it grows), each offered to the kernel for huge pages: years
// of records make tens of megabytes, and faulting those in page by page cost
// the tool as much as parsing them.
class AnswerBuffer {
public:
    AnswerBuffer() = default;
    AnswerBuffer(const AnswerBuffer &) = delete;
    AnswerBuffer &operator=(const AnswerBuffer &) = delete;
    ~AnswerBuffer()
    {
        for (const Block &block : m_blocks)
            ::munmap(block.data, kBlockSize);
    }

    bool append(std::string_view text)
    {
        while (!text.empty()) {
            if (m_blocks.empty() || m_blocks.back().used == kBlockSize) {
                void *data = ::mmap(nullptr, kBlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (data == MAP_FAILED)
                    return false;
                ::madvise(data, kBlockSize, MADV_HUGEPAGE); // only a hint: fine when refused
                m_blocks.push_back({static_cast<char *>(data), 0});
            }
            Block &block = m_blocks.back();
            const std::size_t n = std::min(text.size(), kBlockSize - block.used);
            std::memcpy(block.data + block.used, text.data(), n);
            block.used += n;
            text.remove_prefix(n);
        }
        return true;
    }

    // Writes the answer to standard output, after whatever std::cout holds
    // (the stream is flushed first, as the pages may go to the descriptor
    // itself). Into a pipe, which is how the tool is mostly driven, the pipe
    // is first widened to the largest size allowed, so the reader takes the
    // answer in a few large reads instead of one wake-up per 64 KiB, and the
    // blocks' pages are handed to it with vmsplice instead of copied. The
    // pages are neither written nor reused after that: the pipe holds them
    // until they are read, even once the blocks are unmapped. Anything that
    // is not a pipe, or a pipe that refuses, gets plain writes.
    void writeToStandardOutput() const
    {
        std::ostream &out = std::cout;
        out.flush();
        struct stat status {};
        const bool pipe = ::fstat(STDOUT_FILENO, &status) == 0 && S_ISFIFO(status.st_mode);
        if (pipe)
            ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, maxPipeSize()); // only a wish: fine when refused
        bool splice = pipe;
        for (const Block &block : m_blocks) {
            std::string_view rest(block.data, block.used);
            while (splice && !rest.empty()) {
                iovec piece{const_cast<char *>(rest.data()), rest.size()};
                const ssize_t n = ::vmsplice(STDOUT_FILENO, &piece, 1, 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    splice = false;
                    break;
                }
                rest.remove_prefix(static_cast<std::size_t>(n));
            }
            out.write(rest.data(), static_cast<std::streamsize>(rest.size()));
        }
        out.flush();
    }

private:
    // A multiple of the 2 MiB huge page.
    static constexpr std::size_t kBlockSize = std::size_t(8) << 20;

    // The system's limit for a pipe's size when it can be read, 1 MiB
    // (Linux's default limit) when not.
    static int maxPipeSize()
    {
        int size = 1 << 20;
        if (FILE *limit = std::fopen("/proc/sys/fs/pipe-max-size", "r")) {
            int value = 0;
            if (std::fscanf(limit, "%d", &value) == 1 && value > 0)
                size = value;
            std::fclose(limit);
        }
        return size;
    }
    struct Block {
        char *data;
        std::size_t used;
    };
    std::vector<Block> m_blocks;
};

// A listing written from the documents the store reads, record by record, as
// the same text the command's JSON answer would dump to. Each record is let
// go once written, so neither the records nor a tree of the whole listing
// are ever all in memory.
void answerListing(const std::string &schema)
{
    AnswerBuffer answer;
    bool stored = answer.append("{\"ok\":[");
    bool first = true;
    std::string piece;
    const auto error = morvanta::RecordStore::eachRecord(schema, [&](morvanta::ListedRecord &&record) {
        piece.clear();
        if (!first)
            piece += ',';
        first = false;
        record.record->appendCompact(piece, record.record->root().isObject() ? &record.id : nullptr);
        stored = stored && answer.append(piece);
    });
    if (error) {
        answerError(*error);
        return;
    }
    if (!stored || !answer.append("]}\n")) {
        answerError("Out of memory for the listing's answer");
        return;
    }
    answer.writeToStandardOutput();
}

} // namespace

int main(int argc, char **argv)
{
    // QStandardPaths needs the application object for the config folder.
    QCoreApplication app(argc, argv);
    std::ios::sync_with_stdio(false);
    morvanta::CommandRouter router;
    // A run of the tool mostly answers one listing: keeping its records for a
    // next one would only double its memory.
    morvanta::RecordStore::setListingMemoryLimit(0);

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::string cause;
        const auto request = morvanta::jsonformat::parse(line, cause, kRequestNesting);
        if (!request) {
            answerError("Invalid request: " + cause);
            continue;
        }
        if (!request->is_object() || !request->contains("command") || !(*request)["command"].is_string()) {
            answerError("Invalid request: expected an object with a string \"command\"");
            continue;
        }
        const Json args = request->contains("args") ? (*request)["args"] : Json::object();
        if ((*request)["command"] == "db_list" && args.is_object() && args.contains("schema") &&
            args["schema"].is_string()) {
            answerListing(args["schema"].get<std::string>());
            continue;
        }
        const auto outcome = router.handle((*request)["command"].get<std::string>(), args);
        if (outcome.ok) {
            // {"ok": VALUE} written around the value rather than built as a
            // new object, which would copy a whole listing first.
            std::string answer = "{\"ok\":";
            answer += outcome.value.dump(-1, ' ', false, Json::error_handler_t::replace);
            answer += "}\n";
            std::cout << answer << std::flush;
        } else {
            answerError(outcome.error);
        }
    }
    return 0;
}
