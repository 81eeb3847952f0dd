/*
 * Copies the movie embedded in a chosen file to a file of its own and words the failures for the
 * user. extractMovie settles the output name, opens the input, refuses to write over it, finds the
 * movie and copies its bytes block by block to a temporary file in the output's folder. Only the
 * closing rename changes the output path, so a failure before it leaves an existing file there as
 * it was. failureMessage then works from the outcome, reason and output stored in the result.
 */
#include "Extraction.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace extract {
namespace {

namespace fs = std::filesystem;

constexpr size_t kReplacedLength = 4; // ".exe", or whatever four characters end the name

// A new file beside `target` that nobody else has opened, removed again
// unless it is kept by renaming it onto the target.
class TemporaryFile {
  public:
    // The file is made in the target's own folder because a rename cannot cross file systems. A
    // target without a folder part means the current directory.
    explicit TemporaryFile(const std::string& target) {
        const fs::path path(target);
        const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        std::random_device seed;
        std::mt19937 random(seed());
        // A handful of tries covers a leftover of a crashed run with the same name.
        for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
            const fs::path candidate =
                folder / ("." + path.filename().string() + ".part-" + std::to_string(random() % 1000000));
            // O_EXCL makes the open fail if the name exists, so a file of someone else is never
            // opened or cut short. That failure leads to another random number; a different error
            // ends the tries.
            m_fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            // The path is stored only after a successful open, so the destructor cannot remove a
            // file that this object did not create.
            if (m_fd >= 0)
                m_path = candidate.string();
            else if (errno != EEXIST)
                break;
        }
        if (m_fd < 0)
            m_error = std::strerror(errno);
    }

    ~TemporaryFile() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept && !m_path.empty())
            ::unlink(m_path.c_str());
    }

    bool isOpen() const { return m_fd >= 0; }
    const std::string& error() const { return m_error; }

    bool write(const uint8_t* data, size_t size) {
        // One write may take fewer bytes than asked, so the loop moves on by what was taken: of
        // 100 bytes with 60 written, the next call gets the remaining 40. A call interrupted by a
        // signal is repeated.
        while (size > 0) {
            const ssize_t done = ::write(m_fd, data, size);
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0) {
                m_error = done < 0 ? std::strerror(errno) : "nothing could be written";
                return false;
            }
            data += done;
            size -= static_cast<size_t>(done);
        }
        return true;
    }

    // Flushes and closes the file and puts it in the target's place.
    bool keepAs(const std::string& target) {
        // The data is flushed before the rename, so that after a crash the target's name does not
        // stand for contents that never reached the disk. The file is closed even if the flush
        // failed.
        const bool flushed = ::fsync(m_fd) == 0;
        const bool closed = ::close(m_fd) == 0;
        // Forgotten whatever close returned: the number may soon belong to another file, which the
        // destructor would otherwise close.
        m_fd = -1;
        if (!flushed || !closed) {
            m_error = std::strerror(errno);
            return false;
        }
        if (::rename(m_path.c_str(), target.c_str()) != 0) {
            m_error = std::strerror(errno);
            return false;
        }
        // From here the temporary name is gone. On the failure paths above the flag stays false
        // and the destructor removes the partial file.
        m_kept = true;
        return true;
    }

  private:
    int m_fd = -1;
    std::string m_path;
    std::string m_error;
    bool m_kept = false;
};

// Compares the files themselves and not the spelling of their paths, so a link to the same file
// counts as equal. An output that does not exist yet gives false, and the extraction goes on.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

} // namespace

// Swaps the last four characters of the name without looking at them: dir/movie.exe becomes
// dir/movie.swf. A shorter name gives an empty string, which extractMovie reports as NameTooShort.
std::string outputPathFor(const std::string& chosen) {
    const fs::path path(chosen);
    const std::string name = path.filename().string();
    if (name.size() < kReplacedLength)
        return {};
    return (path.parent_path() / (name.substr(0, name.size() - kReplacedLength) + ".swf")).string();
}

Extraction extractMovie(const std::string& chosen, const std::string& requestedOutput) {
    Extraction result;
    const std::string name = fs::path(chosen).filename().string();
    // A path that ends in a slash has no file name either and stops here.
    if (name.empty()) {
        result.outcome = Outcome::EmptyName;
        return result;
    }
    result.output = requestedOutput.empty() ? outputPathFor(chosen) : requestedOutput;
    if (result.output.empty()) {
        result.outcome = Outcome::NameTooShort;
        return result;
    }
    auto input = InputFile::open(chosen);
    if (!input) {
        result.outcome = Outcome::InputUnreadable;
        result.reason = input.error().message;
        return result;
    }
    if (sameFile(chosen, result.output)) {
        result.outcome = Outcome::SameAsInput;
        return result;
    }
    const auto movie = findMovie(*input);
    if (!movie) {
        result.outcome = Outcome::NoMovie;
        return result;
    }
    result.movie = *movie;

    TemporaryFile temporary(result.output);
    if (!temporary.isOpen()) {
        result.outcome = Outcome::OutputFailed;
        result.reason = temporary.error();
        return result;
    }
    std::vector<uint8_t> block(kChunkSize);
    uint64_t copied = 0;
    while (copied < movie->length) {
        // The last block is cut to what is left: with blocks of 100 bytes, a movie of 250 is read
        // as 100, 100 and 50. Fewer bytes than wanted therefore count as a failure, and returning
        // early removes the temporary file.
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(block.size(), movie->length - copied));
        const size_t got = input->readAt(movie->offset + copied, std::span<uint8_t>(block).first(wanted));
        if (got != wanted) {
            result.outcome = Outcome::InputUnreadable;
            result.reason = "the file changed or could not be read to its end";
            return result;
        }
        if (!temporary.write(block.data(), got)) {
            result.outcome = Outcome::OutputFailed;
            result.reason = temporary.error();
            return result;
        }
        copied += got;
    }
    if (!temporary.keepAs(result.output)) {
        result.outcome = Outcome::OutputFailed;
        result.reason = temporary.error();
        return result;
    }
    result.outcome = Outcome::Extracted;
    return result;
}

std::string failureMessage(const Extraction& extraction) {
    const std::string outputName = fs::path(extraction.output).filename().string();
    switch (extraction.outcome) {
    case Outcome::Extracted:
        return {};
    case Outcome::EmptyName:
        return "The file, that has been selected, doesn't contain a SWF movie.";
    case Outcome::NameTooShort:
        return "The file name is too short to name the extracted movie after it. Nothing has been changed.";
    case Outcome::InputUnreadable:
        return "The selected file can't be read (" + extraction.reason + "). Nothing has been changed.";
    case Outcome::SameAsInput:
        return "The movie would be written over the selected file itself. Nothing has been changed.";
    case Outcome::NoMovie:
        return "EXE file doesn't include a SWF film";
    case Outcome::OutputFailed:
        return "The movie could not be written to " + outputName + " (" + extraction.reason +
               "). Nothing has been changed.";
    }
    // Reached only by a value outside the cases above. Without a default label, compilers can warn
    // when a new outcome has no message.
    return {};
}

} // namespace extract
