/*
 * Maps an address requested by a movie to a real path within the movie's folder, or to an error.
 * The text is cut, decoded and normalised first, and the containment checks come last, so they see
 * the path that will be returned. folderAddress() goes the other way and builds an address
 * relative to the folder.
 */
#include <swf/loading/LocalPath.h>

#include <cctype>
#include <string>
#include <system_error>

#include <swf/loading/UrlEncoding.h>

namespace swf::loading {
namespace {

namespace fs = std::filesystem;

// "scheme:" as URLs start; one letter before the colon is a drive ("C:\...").
bool hasScheme(std::string_view text, std::string_view& scheme) {
    size_t colon = text.find(':');
    // A colon at index 0 or 1 is no scheme, which leaves "C:" to be handled as a path.
    if (colon == std::string_view::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    scheme = text.substr(0, colon);
    return true;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// True when `path` is `folder` itself or lies below it (both normalised).
bool inside(const fs::path& folder, const fs::path& path) {
    // Comparing whole components keeps "/movies2" from counting as inside "/movies", which a plain
    // text prefix test would accept.
    auto f = folder.begin(), p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end())
            break; // a trailing separator
        if (p == path.end() || *f != *p)
            return false;
    }
    return true;
}

} // namespace

Result<fs::path> resolveLocalPath(const fs::path& movieFolder, std::string_view request) {
    // The query and fragment go before percent-decoding, so a "%3F" in a file address can still
    // name a question mark in the file.
    std::string text(request.substr(0, request.find_first_of("?#")));
    if (text.empty())
        return Error{"no file named"};
    std::string_view scheme;
    bool fileUrl = false;
    if (hasScheme(text, scheme)) {
        if (!equalsNoCase(scheme, "file"))
            return Error{"only files beside the movie can be loaded, not " + std::string(scheme) +
                         ": addresses"};
        fileUrl = true;
        // scheme is a view into text, so it must not be read after this assignment.
        text = text.substr(scheme.size() + 1);
        // file://host/path: only the local host (empty or "localhost") is ours.
        if (text.starts_with("//")) {
            size_t slash = text.find('/', 2);
            // For "///a" the slash is at 2 and the host is empty; for "//localhost/a" it is at 11.
            // Both leave "/a".
            std::string host = text.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
            if (!host.empty() && !equalsNoCase(host, "localhost"))
                return Error{"file addresses on other hosts are not loaded"};
            text = slash == std::string::npos ? std::string() : text.substr(slash);
        }
        // Only file addresses are decoded; in a plain relative path a percent sign stays literal.
        // Decoding comes before the backslash, NUL and folder checks so that encoded characters go
        // through them too.
        text = percentDecode(text);
    }
    // Movies made on Windows write folders with backslashes.
    for (char& c : text)
        if (c == '\\')
            c = '/';
    if (text.find('\0') != std::string::npos)
        return Error{"the address holds a NUL character"};
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(fs::absolute(movieFolder, ec), ec);
    if (ec || movieFolder.empty())
        return Error{"the movie has no folder to load files from"};
    fs::path asked(text);
    if (fileUrl && !asked.is_absolute())
        return Error{"a file address must name a whole path"};
    // Normalising removes ".." steps by text alone, so "sub/../../x" is seen to leave the folder
    // before the disk is consulted for it.
    fs::path joined = (asked.is_absolute() ? asked : folder / asked).lexically_normal();
    if (!inside(folder, joined))
        return Error{"the file lies outside the movie's folder"};
    // Symbolic links are followed before the check, so a link cannot lead out.
    fs::path real = fs::weakly_canonical(joined, ec);
    if (ec || !inside(folder, real))
        return Error{"the file lies outside the movie's folder"};
    return real;
}

std::string folderAddress(const fs::path& movieFolder, const fs::path& file) {
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(fs::absolute(movieFolder, ec), ec);
    fs::path relative = fs::weakly_canonical(fs::absolute(file, ec), ec).lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..")
        relative = file.filename();
    return "file:///" + relative.generic_string();
}

} // namespace swf::loading
