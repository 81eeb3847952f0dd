/*
 * Builds test input in memory as plain byte vectors: small movies, executable look-alikes, false
 * movie headers and a trailer. The builders share no state, so their results can be joined in any
 * order with concat, stored with writeFile and loaded again with readFile.
 */
#include "ExeFixtures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <swf/testing/SwfWriter.h>

namespace exefixtures {

Bytes movie(char container, int frames) {
    swf::testing::SwfWriter writer(8, {0, 4000, 0, 3000}, 12);
    writer.setBackgroundColor({255, 255, 255});
    writer.defineRectangle(1, {0, 1000, 0, 1000}, {200, 20, 20});
    for (int frame = 0; frame < frames; ++frame) {
        swf::testing::Place place;
        place.depth = 1;
        // Only the first frame names the character; later frames move what already sits at depth
        // 1. With three frames tx is 0, 200 and 400.
        if (frame == 0)
            place.characterId = 1;
        place.move = frame != 0;
        place.matrix = swf::Matrix{};
        place.matrix->tx = frame * 200;
        writer.placeObject(place);
        writer.showFrame();
    }
    // Any letter other than 'C' or 'Z' falls through to the uncompressed container.
    const auto kind = container == 'C'   ? swf::testing::SwfWriter::Container::Cws
                      : container == 'Z' ? swf::testing::SwfWriter::Container::Zws
                                         : swf::testing::SwfWriter::Container::Fws;
    return writer.build(kind);
}

Bytes executableLike(size_t size, uint32_t seed) {
    Bytes bytes(size);
    // The same seed gives the same bytes on every run. Adding 1 starts seed 0 from state 1,
    // because the shifts and xors below would turn a zero state into zeros for ever.
    uint32_t state = seed * 2654435761u + 1;
    for (auto& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<uint8_t>(state >> 24);
    }
    const uint8_t head[] = {'M', 'Z', 0x90, 0};
    // The size check lets a very short buffer take just part of the mark: size 2 gets only "MZ".
    for (size_t i = 0; i < sizeof head && i < size; ++i)
        bytes[i] = head[i];
    // The signature fills 0x80 to 0x83, so it needs at least 0x84 bytes. The pointer at 0x3c is
    // little-endian and holds 0x80; a smaller buffer keeps its pseudo-random bytes there.
    if (size >= 0x84) {
        bytes[0x3c] = 0x80;
        bytes[0x3d] = bytes[0x3e] = bytes[0x3f] = 0;
        bytes[0x80] = 'P';
        bytes[0x81] = 'E';
        bytes[0x82] = bytes[0x83] = 0;
    }
    return bytes;
}

Bytes decoys() {
    const std::string text = "fws lower case; FWS written in a string; Fws mixed; ";
    Bytes bytes(text.begin(), text.end());
    // A compressed-movie header with a fitting length whose content does not inflate.
    const uint8_t falseCws[] = {'C',  'W',  'S',  10,   0x40, 0,    0,    0,
                                0x78, 0x9c, 0xff, 0xff, 0xff, 0x00, 0x13, 0x37};
    bytes.insert(bytes.end(), std::begin(falseCws), std::end(falseCws));
    // An uncompressed header whose version is out of range.
    const uint8_t badVersion[] = {'F', 'W', 'S', 0, 0x20, 0, 0, 0};
    bytes.insert(bytes.end(), std::begin(badVersion), std::end(badVersion));
    // One whose length runs past the end of any file here.
    const uint8_t tooLong[] = {'F', 'W', 'S', 6, 0xff, 0xff, 0xff, 0x7f};
    bytes.insert(bytes.end(), std::begin(tooLong), std::end(tooLong));
    return bytes;
}

Bytes projectorTrailer(uint32_t movieLength) {
    Bytes bytes = {0x56, 0x34, 0x12, 0xFA};
    // Lowest byte first: a length of 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(movieLength >> (8 * i)));
    return bytes;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps, since a stream that failed to open also fails the write.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened gives an empty vector, just as an empty file does, and throws
// nothing.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace exefixtures
