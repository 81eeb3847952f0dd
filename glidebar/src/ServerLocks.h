#pragma once

namespace glidebar::detail {

// Counts what keeps the library loaded: live controls and factory locks.
void addServerReference();
void releaseServerReference();
int serverReferences();

} // namespace glidebar::detail
