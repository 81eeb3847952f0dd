#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Files that look like movie executables, made by the tests themselves.
namespace exefixtures {

using Bytes = std::vector<uint8_t>;

// A small movie of `frames` frames in the given container ('F', 'C' or 'Z').
Bytes movie(char container = 'F', int frames = 3);
// Bytes that start like an executable ("MZ", a header pointer, "PE\0\0")
// followed by pseudo-random content from `seed`, `size` bytes in all.
Bytes executableLike(size_t size, uint32_t seed = 1);
// Text decoys: lower-case "fws", "FWS" followed by text, and a "CWS" header
// with a plausible version and length whose stream is no zlib stream.
Bytes decoys();
// The trailer a projector puts after its movie.
Bytes projectorTrailer(uint32_t movieLength);

Bytes concat(std::initializer_list<Bytes> parts);
void writeFile(const std::string& path, const Bytes& bytes);
Bytes readFile(const std::string& path);

} // namespace exefixtures
