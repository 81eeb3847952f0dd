/*
 * Lets command tests run a command inside the test process, by swapping the buffers of std::cout
 * and std::cerr, and gives them short-lived files to pass as arguments.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace cli::tests {

// Runs a command with stdout and stderr captured.
struct Captured {
    // Lies outside the program's exit codes until capture() stores the command's result.
    int code = -1;
    std::string out;
    std::string err;
};

inline Captured capture(const std::function<int()>& command) {
    std::ostringstream out, err;
    auto* oldOut = std::cout.rdbuf(out.rdbuf());
    auto* oldErr = std::cerr.rdbuf(err.rdbuf());
    Captured c;
    c.code = command();
    // The old buffers must be back before the function returns, since the local streams that own
    // the new ones are destroyed then.
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    c.out = out.str();
    c.err = err.str();
    return c;
}

// A file in the temporary folder, removed with the object.
class TempFile {
  public:
    // The process id keeps test programs running side by side apart. Within one process, objects
    // alive together need different names.
    TempFile(const std::string& name, const std::vector<uint8_t>& bytes)
        : m_path(std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name)) {
        // The unnamed stream closes at the end of this statement, so the bytes can be read by path
        // as soon as the object exists.
        std::ofstream(m_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::filesystem::remove(m_path); }
    std::string path() const { return m_path.string(); }

  private:
    std::filesystem::path m_path;
};

} // namespace cli::tests
