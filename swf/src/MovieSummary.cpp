/*
 * Condenses a loaded movie into pixel size, tag counts, background colour and readable problems,
 * using one pass over the tags and then the movie's own flags.
 */
#include <swf/Movie.h>
#include <swf/MovieSummary.h>
#include <swf/Reader.h>

namespace swf {

MovieSummary MovieSummary::of(const Movie& movie) {
    MovieSummary s;
    // Sizes are stored in twips, 20 to a pixel: a width of 11000 gives 550.
    s.widthPx = movie.frameSize().width() / 20.0;
    s.heightPx = movie.frameSize().height() / 20.0;
    for (const Tag& tag : movie.tags()) {
        ++s.tagCounts[tag.code];
        // The first colour that reads in full wins; a cut one leaves background empty for a later
        // tag to fill.
        if (tag.code == TagCode::SetBackgroundColor && !s.background) {
            Reader r(tag.body);
            Rgba color = r.rgb();
            if (!r.failed())
                s.background = color;
        }
    }
    if (movie.hasEndTag())
        ++s.tagCounts[TagCode::End];
    if (movie.lengthMismatch())
        s.problems.push_back("the header says " + std::to_string(movie.declaredLength()) +
                             " bytes, the data has " + std::to_string(movie.uncompressedLength()));
    if (movie.truncated())
        s.problems.push_back("a tag runs past the end of the data");
    if (!movie.hasEndTag())
        s.problems.push_back("no End tag");
    return s;
}

} // namespace swf
