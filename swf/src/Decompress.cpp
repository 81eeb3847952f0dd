#include "Decompress.h"

#include <algorithm>
#include <array>
#include <string>

#include <lzma.h>
#include <zlib.h>

namespace swf::detail {
namespace {

constexpr size_t kChunk = 64 * 1024;
// The decoder's dictionary is sized from the file's property bytes, so its memory
// is capped on its own; real movies use a few MiB.
constexpr uint64_t kLzmaMemoryLimit = 128ull * 1024 * 1024;

std::string mib(size_t bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
}

// Grows out by one chunk, never past maxOutput; returns false when it is full.
bool grow(std::vector<uint8_t>& out, size_t used, size_t maxOutput) {
    if (used >= maxOutput)
        return false;
    out.resize(std::min(maxOutput, used + kChunk));
    return true;
}

} // namespace

Result<std::vector<uint8_t>> inflateZlib(std::span<const uint8_t> input, size_t maxOutput) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return Error{"zlib could not be initialised"};
    std::vector<uint8_t> out;
    size_t used = 0;
    size_t fed = 0;
    int rc = Z_OK;
    bool overflow = false;
    while (true) {
        if (zs.avail_in == 0 && fed < input.size()) {
            size_t n = std::min<size_t>(input.size() - fed, kChunk);
            zs.next_in = const_cast<Bytef*>(input.data() + fed);
            zs.avail_in = static_cast<uInt>(n);
            fed += n;
        }
        if (used == out.size() && !grow(out, used, maxOutput)) {
            overflow = true;
            break;
        }
        zs.next_out = out.data() + used;
        zs.avail_out = static_cast<uInt>(out.size() - used);
        rc = inflate(&zs, Z_NO_FLUSH);
        used = out.size() - zs.avail_out;
        if (rc == Z_STREAM_END)
            break;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && fed >= input.size())
            break; // the input broke off: keep what we have
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            break; // corrupt data: keep what came before it
    }
    inflateEnd(&zs);
    if (overflow)
        return Error{"the movie is larger than " + mib(maxOutput) + " uncompressed"};
    if (used == 0)
        return Error{"the compressed data is damaged"};
    out.resize(used);
    return out;
}

Result<std::vector<uint8_t>> decodeLzma(std::span<const uint8_t> properties, std::span<const uint8_t> input,
                                        uint64_t expectedSize, size_t maxOutput) {
    if (properties.size() != 5)
        return Error{"the LZMA properties are missing"};
    // The "alone" decoder wants 5 property bytes and a 64-bit size, which is
    // all ones when the size is unknown.
    std::array<uint8_t, 13> header{};
    std::copy(properties.begin(), properties.end(), header.begin());
    uint64_t size = expectedSize == 0 ? ~uint64_t{0} : expectedSize;
    for (int i = 0; i < 8; ++i)
        header[5 + i] = static_cast<uint8_t>(size >> (8 * i));

    lzma_stream ls = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&ls, kLzmaMemoryLimit) != LZMA_OK)
        return Error{"LZMA could not be initialised"};
    std::vector<uint8_t> out;
    size_t used = 0;
    bool overflow = false;
    lzma_ret rc = LZMA_OK;
    ls.next_in = header.data();
    ls.avail_in = header.size();
    size_t fed = 0;
    while (true) {
        if (ls.avail_in == 0) {
            if (fed < input.size()) {
                size_t n = std::min(input.size() - fed, kChunk);
                ls.next_in = input.data() + fed;
                ls.avail_in = n;
                fed += n;
            }
        }
        if (used == out.size() && !grow(out, used, maxOutput)) {
            overflow = true;
            break;
        }
        ls.next_out = out.data() + used;
        ls.avail_out = out.size() - used;
        bool inputLeft = ls.avail_in > 0 || fed < input.size();
        rc = lzma_code(&ls, inputLeft ? LZMA_RUN : LZMA_FINISH);
        used = out.size() - ls.avail_out;
        if (rc == LZMA_STREAM_END)
            break;
        if (rc != LZMA_OK)
            break; // broken off or corrupt: keep what came before
    }
    lzma_end(&ls);
    if (overflow)
        return Error{"the movie is larger than " + mib(maxOutput) + " uncompressed"};
    if (rc == LZMA_MEMLIMIT_ERROR || rc == LZMA_OPTIONS_ERROR)
        return Error{"the LZMA settings of the movie are not supported"};
    if (used == 0)
        return Error{"the compressed data is damaged"};
    out.resize(used);
    return out;
}

} // namespace swf::detail
