#include <swf/Movie.h>
#include <swf/Reader.h>
#include <swf/TagStream.h>

#include <algorithm>

#include "Decompress.h"

namespace swf {
namespace {

constexpr size_t kFileHeaderSize = 8;  // signature, version, length
constexpr size_t kLzmaHeaderSize = 17; // + compressed length and 5 property bytes

Result<std::vector<uint8_t>> uncompressedBytes(std::span<const uint8_t> file, Compression compression,
                                               size_t cap) {
    std::vector<uint8_t> bytes(file.begin(), file.begin() + kFileHeaderSize);
    if (compression == Compression::None) {
        if (file.size() > cap)
            return Error{"the movie is larger than " + std::to_string(cap / (1024 * 1024)) + " MiB"};
        bytes.assign(file.begin(), file.end());
        return bytes;
    }
    Result<std::vector<uint8_t>> body = Error{};
    size_t bodyCap = cap - kFileHeaderSize;
    if (compression == Compression::Zlib) {
        body = detail::inflateZlib(file.subspan(kFileHeaderSize), bodyCap);
    } else {
        if (file.size() < kLzmaHeaderSize)
            return Error{"the file is too short for a movie header"};
        // The size is left unknown rather than taken from the header's length: a
        // wrong length must not cut the movie short, and the data ends by itself.
        body = detail::decodeLzma(file.subspan(12, 5), file.subspan(kLzmaHeaderSize), 0, bodyCap);
    }
    if (!body.ok())
        return body.error();
    bytes.insert(bytes.end(), body->begin(), body->end());
    return bytes;
}

} // namespace

bool Movie::sniff(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4)
        return false;
    return (bytes[0] == 'F' || bytes[0] == 'C' || bytes[0] == 'Z') && bytes[1] == 'W' && bytes[2] == 'S';
}

std::string Movie::signature() const {
    switch (m_compression) {
    case Compression::Zlib:
        return "CWS";
    case Compression::Lzma:
        return "ZWS";
    case Compression::None:
        break;
    }
    return "FWS";
}

Result<std::shared_ptr<const Movie>> Movie::load(std::span<const uint8_t> fileBytes, size_t maxUncompressed) {
    if (!sniff(fileBytes))
        return Error{"not a movie file (no FWS, CWS or ZWS signature)"};
    if (fileBytes.size() < kFileHeaderSize)
        return Error{"the file is too short for a movie header"};
    maxUncompressed = std::max(maxUncompressed, kFileHeaderSize + 1);

    auto movie = std::shared_ptr<Movie>(new Movie());
    movie->m_compression = fileBytes[0] == 'C'   ? Compression::Zlib
                           : fileBytes[0] == 'Z' ? Compression::Lzma
                                                 : Compression::None;
    Reader header(fileBytes);
    header.skip(3);
    movie->m_version = header.u8();
    movie->m_declaredLength = header.u32();
    movie->m_bytes = SWF_TRY(uncompressedBytes(fileBytes, movie->m_compression, maxUncompressed));

    Reader reader(movie->m_bytes);
    reader.skip(kFileHeaderSize);
    movie->m_frameSize = reader.rect();
    movie->m_frameRate = reader.u16();
    movie->m_frameCount = reader.u16();
    if (reader.failed())
        return Error{"the movie header is cut short"};

    // The whole of the data is read whatever the header's length says: a wrong
    // length is a common fault, and the tags themselves tell where they end.
    size_t tagsStart = reader.position();
    auto stream = TagStream::parse(std::span<const uint8_t>(movie->m_bytes).subspan(tagsStart), tagsStart);
    movie->m_tags = std::move(stream.tags);
    movie->m_hasEnd = stream.hasEnd;
    movie->m_truncated = stream.truncated || stream.tooManyTags;
    return std::shared_ptr<const Movie>(std::move(movie));
}

} // namespace swf
