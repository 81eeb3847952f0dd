#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <swf/Result.h>
#include <swf/Tag.h>
#include <swf/Types.h>

namespace swf {

enum class Compression : uint8_t { None, Zlib, Lzma };

// A loaded movie file: header, uncompressed bytes and the top-level tags.
// Immutable once loaded; the tags' bodies point into bytes() and live as long
// as the Movie does.
class Movie {
  public:
    // Hard cap on the uncompressed size. Real movies stay far below; a file that
    // claims or inflates to more is refused instead of filling memory.
    static constexpr size_t kMaxUncompressedSize = size_t{256} * 1024 * 1024;

    // Cheap check of the signature: "FWS", "CWS" or "ZWS" and a version byte.
    static bool sniff(std::span<const uint8_t> bytes);

    // Parses a whole file. Damage after the header (a tag running past the end,
    // no End tag, a wrong length in the header) keeps what can be played and is
    // noted in the flags below; a file that is not a movie, or whose header is
    // cut short, is an Error. maxUncompressed lowers the cap (fuzzing, tests).
    static Result<std::shared_ptr<const Movie>> load(std::span<const uint8_t> fileBytes,
                                                     size_t maxUncompressed = kMaxUncompressedSize);

    std::string signature() const; // "FWS", "CWS" or "ZWS"
    Compression compression() const { return m_compression; }
    int version() const { return m_version; }
    uint32_t declaredLength() const { return m_declaredLength; } // file length in the header
    size_t uncompressedLength() const { return m_bytes.size(); } // header included
    Rect frameSize() const { return m_frameSize; }               // twips
    uint16_t frameRateFixed() const { return m_frameRate; }      // 8.8 fixed point as stored
    double frameRate() const { return m_frameRate / 256.0; }
    uint16_t frameCount() const { return m_frameCount; } // as the header says

    const std::vector<Tag>& tags() const { return m_tags; }
    std::span<const uint8_t> bytes() const { return m_bytes; }

    bool hasEndTag() const { return m_hasEnd; }
    bool truncated() const { return m_truncated; } // a tag ran past the end of the data
    bool lengthMismatch() const { return m_declaredLength != m_bytes.size(); }

  private:
    Movie() = default;

    std::vector<uint8_t> m_bytes; // the whole file uncompressed, header included
    std::vector<Tag> m_tags;
    Compression m_compression = Compression::None;
    int m_version = 0;
    uint32_t m_declaredLength = 0;
    Rect m_frameSize;
    uint16_t m_frameRate = 0;
    uint16_t m_frameCount = 0;
    bool m_hasEnd = false;
    bool m_truncated = false;
};

} // namespace swf
