/*
 * Builds the callback that turns an import's address into a parsed movie: resolve to a local path,
 * read, parse, with the first failing step ending the import in a warning and an empty result.
 */
#include "ImportedMovies.h"

#include <swf/FileBytes.h>
#include <swf/Movie.h>
#include <swf/loading/Loader.h>
#include <swf/loading/LocalPath.h>

namespace swf::loading {

detail::TimelineRunner::ImportReader importReader(std::filesystem::path movieFolder,
                                                  std::function<void(const std::string&)> warn) {
    using File = detail::TimelineRunner::ImportedFile;
    // The closure owns the folder and the callback, so it stays usable after this function
    // returns.
    return [folder = std::move(movieFolder),
            warn = std::move(warn)](const std::string& url) -> std::optional<File> {
        auto refuse = [&](const std::string& why) -> std::optional<File> {
            // Calling an empty std::function throws, so without a callback the refusal is silent.
            if (warn)
                warn("not importing from \"" + url + "\": " + why);
            return std::nullopt;
        };
        auto path = resolveLocalPath(folder, url);
        if (!path.ok())
            return refuse(path.error().message);
        // Imports share the loader's file size limit.
        auto bytes = readFileBytes(path.value().string(), Loader::kMaxFileSize);
        if (!bytes.ok())
            return refuse(bytes.error().message);
        auto movie = Movie::load(bytes.value());
        if (!movie.ok())
            return refuse(movie.error().message);
        return File{std::move(movie.value()), folderAddress(folder, path.value()), bytes.value().size()};
    };
}

} // namespace swf::loading
