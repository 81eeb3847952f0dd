// Characters a movie imports from another one (ImportAssets).
#include <swf/Movie.h>
#include <swf/Reader.h>

#include <algorithm>

#include "TimelineRunner.h"

namespace swf::detail {
namespace {
// Imports within imported movies go this deep.
constexpr int kMaxImportNesting = 8;
} // namespace

const CharacterDef* TimelineRunner::findCharacter(uint16_t movie, uint16_t id, uint16_t& owner) const {
    const Library& lib = library(movie);
    owner = movie;
    if (const CharacterDef* own = lib.dictionary->find(id))
        return own;
    auto imported = lib.imports.find(id);
    if (imported == lib.imports.end())
        return nullptr;
    owner = imported->second.first;
    return library(owner).dictionary->find(imported->second.second);
}

uint16_t TimelineRunner::importedMovie(const std::string& url) {
    if (!m_importReader || m_importNesting >= kMaxImportNesting)
        return 0;
    if (auto known = m_importedMovies.find(url); known != m_importedMovies.end())
        return known->second;
    // Read once: a movie importing from itself, or from a file that is not
    // there, does not read again.
    m_importedMovies[url] = 0;
    std::optional<ImportedFile> file = m_importReader(url);
    if (!file || !file->movie)
        return 0;
    std::shared_ptr<const Movie> movie = file->movie;
    uint16_t index = addMovie(movie, std::move(file->url), file->fileBytes);
    if (index == 0)
        return 0;
    m_importedMovies[url] = index;
    ++m_importNesting;
    for (const Tag& tag : movie->tags())
        runRootTag(library(index), tag);
    --m_importNesting;
    return index;
}

void TimelineRunner::runImport(Library& lib, const Tag& tag) {
    Reader r(tag.body);
    std::string url = r.cString();
    if (tag.code == TagCode::ImportAssets2)
        r.skip(2); // reserved
    uint16_t count = r.u16();
    if (r.failed() || count == 0)
        return;
    uint16_t from = importedMovie(url);
    if (from == 0)
        return;
    const Library& source = library(from);
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t id = r.u16();
        std::string name = r.cString();
        if (r.failed())
            return;
        // A name the other movie does not export leaves the id undefined.
        auto exported = source.exports.find(name);
        if (exported == source.exports.end())
            continue;
        lib.imports.emplace(id, std::pair{from, exported->second});
        // Scripts attach it by the name it was imported as.
        lib.exports.emplace(std::move(name), id);
        runImportedInit(from, exported->second);
    }
}

std::vector<std::pair<std::string, uint16_t>> TimelineRunner::importNames(uint16_t id, uint16_t movie) const {
    std::vector<std::pair<std::string, uint16_t>> names;
    for (size_t importer = 0; importer < m_libraries.size(); ++importer) {
        const Library& lib = *m_libraries[importer];
        for (const auto& [localId, source] : lib.imports) {
            if (source.first != movie || source.second != id)
                continue;
            for (const auto& [name, exportedId] : lib.exports)
                if (exportedId == localId)
                    names.emplace_back(name, static_cast<uint16_t>(importer));
        }
    }
    return names;
}

void TimelineRunner::runImportedInit(uint16_t movie, uint16_t spriteId) {
    Library& source = library(movie);
    if (!m_sink || !source.movie ||
        std::find(source.initRun.begin(), source.initRun.end(), spriteId) != source.initRun.end())
        return;
    // The init actions of an imported sprite run once, as its own movie's would.
    for (const Tag& tag : source.movie->tags()) {
        if (tag.code != TagCode::DoInitAction)
            continue;
        Reader r(tag.body);
        if (r.u16() != spriteId || r.failed())
            continue;
        source.initRun.push_back(spriteId);
        m_sink->initActions(spriteId, tag.body.subspan(2));
        return;
    }
}

} // namespace swf::detail
