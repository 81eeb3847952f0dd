#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace swf::testing {

// Builds FLV files for tests: the header, then tags with their times.
class FlvWriter {
  public:
    FlvWriter(bool audio, bool video);

    FlvWriter& tag(uint8_t type, uint32_t timeMs, const std::vector<uint8_t>& body);
    // A video tag: frame type and codec in the first byte, then the packet.
    FlvWriter& video(uint32_t timeMs, bool key, uint8_t codec, const std::vector<uint8_t>& packet);
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

  private:
    std::vector<uint8_t> m_bytes;
};

// AMF0 pieces, to be joined into a script tag's body.
std::vector<uint8_t> amfString(const std::string& text);
std::vector<uint8_t> amfNumber(double value);
std::vector<uint8_t> amfBoolean(bool value);
// An associative array of number members, in the order given.
std::vector<uint8_t> amfNumberArray(const std::vector<std::pair<std::string, double>>& members);
std::vector<uint8_t> joined(const std::vector<std::vector<uint8_t>>& parts);

} // namespace swf::testing
