#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace swf::loading {

// Reads the files a movie asks for, from its own folder and below only. A
// request is checked at once (a refusal is known before any frame passes) but
// the file is read only when the owner finishes the queue, after the frame's
// scripts: a script never sees its own request complete.
class Loader {
  public:
    // A data file or movie loaded by a script is refused above this size: the
    // whole file is held in memory.
    static constexpr size_t kMaxFileSize = size_t{64} * 1024 * 1024;
    // Requests beyond this many waiting at once fail at once: a script asking
    // in a loop must not grow the queue without bound.
    static constexpr size_t kMaxWaiting = 1000;

    struct Finished {
        uint64_t ticket = 0;
        bool ok = false;
        std::vector<uint8_t> bytes;
        std::string error;          // why it failed, one line
        std::filesystem::path path; // the file read, empty when refused
    };

    // An empty folder (a movie loaded from memory) refuses every request.
    explicit Loader(std::filesystem::path movieFolder) : m_folder(std::move(movieFolder)) {}
    // The folder of a movie's file; empty for a movie from memory (no path).
    static std::filesystem::path folderOf(const std::string& moviePath) {
        return moviePath.empty() ? std::filesystem::path() : std::filesystem::path(moviePath).parent_path();
    }

    // Queues a request; the ticket names it in the finished list. `refusal`
    // receives the reason when the address leads outside the folder or is not
    // a local one; such a request still finishes, failed. Over the cap
    // nothing is queued and the ticket is 0.
    uint64_t request(std::string_view url, std::string* refusal = nullptr);
    // Forgets a request: it will not finish.
    void cancel(uint64_t ticket);
    bool waiting() const { return !m_waiting.empty(); }
    // Reads every waiting file, in the order asked.
    std::vector<Finished> finishAll();

    const std::filesystem::path& folder() const { return m_folder; }

  private:
    struct Waiting {
        uint64_t ticket;
        std::filesystem::path path; // empty: refused
        std::string error;
    };
    std::filesystem::path m_folder;
    std::vector<Waiting> m_waiting;
    uint64_t m_nextTicket = 1;
};

} // namespace swf::loading
