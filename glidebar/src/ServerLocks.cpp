#include "ServerLocks.h"

#include <atomic>

namespace glidebar::detail {

namespace {
// Atomic although the rule is one thread: it costs nothing here and keeps a
// host that breaks the rule from corrupting the count.
std::atomic<int> g_references{0};
} // namespace

void addServerReference() {
    ++g_references;
}
void releaseServerReference() {
    --g_references;
}
int serverReferences() {
    return g_references.load();
}

} // namespace glidebar::detail
