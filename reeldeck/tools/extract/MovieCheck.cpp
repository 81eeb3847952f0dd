#include "MovieCheck.h"

#include <algorithm>
#include <array>
#include <vector>

#include <lzma.h>
#include <swf/Reader.h>
#include <zlib.h>

namespace extract {
namespace {

constexpr uint64_t kFileHeaderSize = 8; // signature, version, declared length
// The smallest frame header: a one-byte empty rectangle, frame rate and count.
constexpr uint64_t kSmallestMovie = kFileHeaderSize + 1 + 4;
constexpr uint64_t kZwsHeaderSize = kFileHeaderSize + 4 + 5; // compressed length, LZMA properties
constexpr int kHighestVersion = 50;
constexpr size_t kReadChunk = 64000;
// After a compressed stream has given its declared length, this much more
// output is allowed while looking for the stream's end before giving up on it.
constexpr uint64_t kStreamEndSlack = 64 * 1024;
// The LZMA decoder sizes its dictionary from the file's property bytes.
constexpr uint64_t kLzmaMemoryLimit = 128ull * 1024 * 1024;
constexpr uint64_t kSmallestDictionary = 4096; // the decoder's own minimum

struct Header {
    Container container;
    int version;
    uint64_t declared;
};

bool readHeader(const InputFile& file, uint64_t offset, Header& header) {
    std::array<uint8_t, kFileHeaderSize> bytes{};
    if (file.readAt(offset, bytes) != bytes.size())
        return false;
    swf::Reader reader(bytes);
    const uint8_t first = reader.u8();
    const uint8_t w = reader.u8();
    const uint8_t s = reader.u8();
    if (w != 'W' || s != 'S')
        return false;
    if (first == 'F')
        header.container = Container::Fws;
    else if (first == 'C')
        header.container = Container::Cws;
    else if (first == 'Z')
        header.container = Container::Zws;
    else
        return false;
    header.version = reader.u8();
    header.declared = reader.u32();
    return !reader.failed() && header.version >= 1 && header.version <= kHighestVersion &&
           header.declared >= kSmallestMovie;
}

// Sequential reads with small look-ups, served from one chunk of the file.
class Window {
  public:
    explicit Window(const InputFile& file) : m_file(file), m_bytes(kReadChunk) {}

    // The count bytes at offset, or an empty span when the file ends first.
    std::span<const uint8_t> at(uint64_t offset, size_t count) {
        if (offset < m_start || offset + count > m_start + m_valid) {
            m_start = offset;
            m_valid = m_file.readAt(offset, m_bytes);
            if (count > m_valid)
                return {};
        }
        return std::span<const uint8_t>(m_bytes).subspan(static_cast<size_t>(offset - m_start), count);
    }

  private:
    const InputFile& m_file;
    std::vector<uint8_t> m_bytes;
    uint64_t m_start = 0;
    size_t m_valid = 0;
};

// An uncompressed movie holds together when its frame header and every tag
// fit the declared length and the tags run up to an End tag or exactly to the
// declared end.
bool tagsHoldTogether(const InputFile& file, uint64_t offset, uint64_t declared, CheckBudget& budget) {
    const uint64_t end = offset + declared;
    Window window(file);
    uint64_t pos = offset + kFileHeaderSize;
    auto first = window.at(pos, 1);
    if (first.empty())
        return false;
    const unsigned rectBits = 5 + 4 * (first[0] >> 3);
    pos += (rectBits + 7) / 8 + 4; // the rectangle, frame rate and frame count
    while (pos < end) {
        if (budget.bytesLeft < 2)
            return false;
        budget.bytesLeft -= 2;
        auto head = window.at(pos, 2);
        if (head.empty() || end - pos < 2)
            return false;
        swf::Reader reader(head);
        const uint16_t codeAndLength = reader.u16();
        uint64_t length = codeAndLength & 0x3f;
        pos += 2;
        if (length == 0x3f) {
            auto longLength = window.at(pos, 4);
            if (longLength.empty() || end - pos < 4)
                return false;
            swf::Reader lengthReader(longLength);
            length = lengthReader.u32();
            pos += 4;
        }
        if (length > end - pos)
            return false;
        pos += length;
        if ((codeAndLength >> 6) == 0)
            return true;
    }
    return pos == end;
}

// Feeds the file from `from` up to `end` to a decoder in chunks.
class Feed {
  public:
    Feed(const InputFile& file, uint64_t from, uint64_t end)
        : m_file(file), m_pos(from), m_end(end), m_bytes(kReadChunk) {}

    // The next chunk, or an empty span at the end.
    std::span<const uint8_t> next() {
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(m_bytes.size(), m_end - m_pos));
        const size_t got = m_file.readAt(m_pos, std::span<uint8_t>(m_bytes).first(wanted));
        m_pos += got;
        return std::span<const uint8_t>(m_bytes).first(got);
    }

  private:
    const InputFile& m_file;
    uint64_t m_pos;
    uint64_t m_end;
    std::vector<uint8_t> m_bytes;
};

// Inflates the zlib stream after a CWS header. Returns the stored length of
// the movie (header included) when it gives the declared length without error.
uint64_t zlibMovieLength(const InputFile& file, uint64_t offset, uint64_t end, uint64_t declared,
                         CheckBudget& budget) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return 0;
    Feed feed(file, offset + kFileHeaderSize, end);
    std::vector<uint8_t> scratch(64 * 1024);
    const uint64_t wanted = declared - kFileHeaderSize;
    uint64_t produced = 0;
    uint64_t consumedAtDeclared = 0;
    bool inputDone = false;
    bool streamEnded = false;
    while (true) {
        if (zs.avail_in == 0 && !inputDone) {
            auto chunk = feed.next();
            if (chunk.empty() || budget.bytesLeft < chunk.size()) {
                inputDone = true;
            } else {
                budget.bytesLeft -= chunk.size();
                zs.next_in = const_cast<Bytef*>(chunk.data());
                zs.avail_in = static_cast<uInt>(chunk.size());
            }
        }
        const uint64_t limit = produced < wanted ? wanted - produced : kStreamEndSlack - (produced - wanted);
        if (limit == 0)
            break;
        zs.next_out = scratch.data();
        zs.avail_out = static_cast<uInt>(std::min<uint64_t>(scratch.size(), limit));
        const uInt room = zs.avail_out;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const uint64_t before = produced;
        produced += room - zs.avail_out;
        if (before < wanted && produced >= wanted)
            consumedAtDeclared = zs.total_in;
        if (rc == Z_STREAM_END) {
            streamEnded = true;
            break;
        }
        if (rc != Z_OK && !(rc == Z_BUF_ERROR && zs.avail_in == 0 && !inputDone))
            break; // corrupt, or the input ran out
    }
    const uint64_t streamLength = zs.total_in;
    inflateEnd(&zs);
    if (produced < wanted)
        return 0;
    return kFileHeaderSize + (streamEnded ? streamLength : consumedAtDeclared);
}

// Decodes the LZMA stream after a ZWS header; true when it gives the declared
// length without error.
bool lzmaGivesDeclared(const InputFile& file, uint64_t offset, uint64_t compressed, uint64_t declared,
                       CheckBudget& budget) {
    std::array<uint8_t, 13>
        alone{}; // properties and the uncompressed size, as the "alone" decoder wants them
    if (file.readAt(offset + kFileHeaderSize + 4, std::span<uint8_t>(alone).first(5)) != 5)
        return false;
    const uint64_t wanted = declared - kFileHeaderSize;
    for (int i = 0; i < 8; ++i)
        alone[5 + i] = static_cast<uint8_t>(wanted >> (8 * i));
    // A dictionary larger than the whole output is never reached into, so it
    // is cut to the output's size: a header claiming a huge one then costs
    // no huge allocation for each candidate.
    swf::Reader properties(std::span<const uint8_t>(alone).subspan(1, 4));
    const uint64_t dictionary = properties.u32();
    const uint64_t enough = std::max<uint64_t>(wanted, kSmallestDictionary);
    if (dictionary > enough)
        for (int i = 0; i < 4; ++i)
            alone[1 + i] = static_cast<uint8_t>(enough >> (8 * i));
    lzma_stream ls = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&ls, kLzmaMemoryLimit) != LZMA_OK)
        return false;
    Feed feed(file, offset + kZwsHeaderSize, offset + kZwsHeaderSize + compressed);
    std::vector<uint8_t> scratch(64 * 1024);
    ls.next_in = alone.data();
    ls.avail_in = alone.size();
    uint64_t produced = 0;
    bool inputDone = false;
    while (produced < wanted) {
        if (ls.avail_in == 0 && !inputDone) {
            auto chunk = feed.next();
            if (chunk.empty() || budget.bytesLeft < chunk.size()) {
                inputDone = true;
            } else {
                budget.bytesLeft -= chunk.size();
                ls.next_in = chunk.data();
                ls.avail_in = chunk.size();
            }
        }
        ls.next_out = scratch.data();
        ls.avail_out = static_cast<size_t>(std::min<uint64_t>(scratch.size(), wanted - produced));
        const size_t room = ls.avail_out;
        const lzma_ret rc = lzma_code(&ls, inputDone ? LZMA_FINISH : LZMA_RUN);
        produced += room - ls.avail_out;
        if (rc == LZMA_STREAM_END)
            break;
        if (rc != LZMA_OK || (inputDone && ls.avail_in == 0 && room == ls.avail_out))
            break;
    }
    lzma_end(&ls);
    return produced >= wanted;
}

} // namespace

CheckBudget CheckBudget::forFile(uint64_t fileSize) {
    // Four looks at every byte of the file, and room for a few small files' worth more.
    return CheckBudget{4 * fileSize + 64ull * 1024 * 1024};
}

Candidate checkMovieAt(const InputFile& file, uint64_t offset, uint64_t end, CheckBudget& budget) {
    Header header{};
    if (end > file.size() || offset >= end || !readHeader(file, offset, header))
        return {};
    const uint64_t room = end - offset;
    switch (header.container) {
    case Container::Fws: {
        if (header.declared > room)
            return {};
        const bool whole = tagsHoldTogether(file, offset, header.declared, budget);
        return {whole ? Confidence::Whole : Confidence::HeaderOnly, Container::Fws, header.declared};
    }
    case Container::Cws: {
        const uint64_t length = zlibMovieLength(file, offset, end, header.declared, budget);
        if (length == 0)
            return {};
        return {Confidence::Whole, Container::Cws, length};
    }
    case Container::Zws: {
        std::array<uint8_t, 4> lengthBytes{};
        if (room < kZwsHeaderSize || file.readAt(offset + kFileHeaderSize, lengthBytes) != lengthBytes.size())
            return {};
        swf::Reader reader(lengthBytes);
        const uint64_t compressed = reader.u32();
        if (compressed > room - kZwsHeaderSize ||
            !lzmaGivesDeclared(file, offset, compressed, header.declared, budget))
            return {};
        return {Confidence::Whole, Container::Zws, kZwsHeaderSize + compressed};
    }
    }
    return {};
}

} // namespace extract
