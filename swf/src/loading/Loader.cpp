/*
 * Queues file requests under tickets and reads them later in one batch. request() only resolves
 * the path; finishAll() does the reading and returns results in request order, while cancel()
 * drops an entry that is still waiting.
 */
#include <swf/loading/Loader.h>

#include <swf/FileBytes.h>

#include <algorithm>

#include <swf/loading/LocalPath.h>

namespace swf::loading {

uint64_t Loader::request(std::string_view url, std::string* refusal) {
    if (m_waiting.size() >= kMaxWaiting) {
        if (refusal)
            *refusal = "too many files are loading at once";
        // Nothing is queued here, so no result will follow for this call.
        return 0;
    }
    Waiting w{m_nextTicket++, {}, {}};
    auto resolved = resolveLocalPath(m_folder, url);
    if (resolved.ok()) {
        w.path = std::move(resolved.value());
    } else {
        // A refused address still gets a ticket, and its empty path makes finishAll() report this
        // error without reading.
        w.error = resolved.error().message;
        if (refusal)
            *refusal = w.error;
    }
    m_waiting.push_back(std::move(w));
    return m_waiting.back().ticket;
}

void Loader::cancel(uint64_t ticket) {
    std::erase_if(m_waiting, [&](const Waiting& w) { return w.ticket == ticket; });
}

std::vector<Loader::Finished> Loader::finishAll() {
    std::vector<Waiting> due;
    // The swap empties the queue before any file is read, so each request is finished once.
    due.swap(m_waiting);
    std::vector<Finished> done;
    done.reserve(due.size());
    for (Waiting& w : due) {
        Finished f{w.ticket, false, {}, std::move(w.error), w.path};
        if (!w.path.empty()) {
            auto bytes = readFileBytes(w.path.string(), kMaxFileSize);
            if (bytes.ok()) {
                f.ok = true;
                f.bytes = std::move(bytes.value());
            } else {
                f.error = bytes.error().message;
            }
        }
        done.push_back(std::move(f));
    }
    return done;
}

} // namespace swf::loading
