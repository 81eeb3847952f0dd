/*
 * Decides where a movie's shared object is stored on disk, and refuses names and paths that would
 * not stay in their place. sharedObjectFile() checks the name, reduces the movie's path to a
 * relative one, optionally shortens it to a parent folder, and joins the pieces under the data
 * folder it is given. It only computes the path and creates nothing.
 */
#include <swf/storage/SharedObjectPath.h>

#include <cstdlib>
#include <string>

namespace swf::storage {
namespace {

namespace fs = std::filesystem;

// Names longer than this are refused: each part becomes a file name.
constexpr size_t kMaxNameLength = 255;

bool validPart(std::string_view part) {
    if (part.empty() || part == "." || part == "..")
        return false;
    // Bytes from 0x80 up pass, so UTF-8 names are allowed.
    for (char c : part)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("~%&\\;:\"',<>?# ").find(c) != std::string_view::npos)
            return false;
    return true;
}

} // namespace

bool validSharedObjectName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    size_t start = 0;
    while (true) {
        size_t slash = name.find('/', start);
        // Slashes split the name into folders, so "a/b" is fine, while "/a", "a/" and "a//b" each
        // hold an empty part and fail.
        if (!validPart(
                name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start)))
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

fs::path userDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over as if unset. When HOME is no use either, the empty
    // path returned makes sharedObjectFile() report an error.
    if (xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "Reel Deck";
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute())
        return fs::path(home) / ".local" / "share" / "Reel Deck";
    return {};
}

Result<fs::path> sharedObjectFile(const fs::path& dataFolder, const fs::path& moviePath,
                                  std::string_view name, std::string_view localPath) {
    if (dataFolder.empty())
        return Error{"there is no folder for the user's data"};
    if (!validSharedObjectName(name))
        return Error{"the shared object's name is not allowed"};
    // The movie's own path, as folders below "localhost".
    fs::path movie = moviePath.lexically_normal().relative_path();
    if (movie.empty())
        movie = "memory";
    // After normalising, ".." can remain only at the front of a relative path, as in "../a.swf",
    // where it would climb out of "localhost".
    for (const auto& part : movie)
        if (part == "..")
            return Error{"the movie's path cannot be used"};
    if (!localPath.empty() && localPath != "/") {
        fs::path local = fs::path(localPath).lexically_normal().relative_path();
        std::string localText = local.generic_string();
        while (!localText.empty() && localText.back() == '/')
            localText.pop_back();
        std::string movieText = movie.generic_string();
        // The prefix must end at a folder boundary: for the movie "games/a.swf", "/games" is
        // accepted, but for "gamesold/a.swf" it is not.
        bool above = !localText.empty() && movieText.starts_with(localText) &&
                     (movieText.size() == localText.size() || movieText[localText.size()] == '/');
        if (!above)
            return Error{"the local path is not a folder of the movie's path"};
        movie = localText;
    } else if (localPath == "/") {
        movie.clear();
    }
    return dataFolder / "shared-objects" / "localhost" / movie / (std::string(name) + ".sol");
}

} // namespace swf::storage
