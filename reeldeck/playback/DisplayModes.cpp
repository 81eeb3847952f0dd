/*
 * Holds the program's display-mode service and picks it on first use: XRandR if it opens, else one
 * that always fails.
 */
#include "DisplayModes.h"

#include "XRandrDisplayModes.h"

namespace {

std::unique_ptr<DisplayModes>& current() {
    static std::unique_ptr<DisplayModes> modes;
    return modes;
}

} // namespace

DisplayModes& DisplayModes::instance() {
    if (!current())
        current() = forPlatform();
    return *current();
}

// Null empties the slot, so the next instance() picks for the platform again.
void DisplayModes::setInstance(std::unique_ptr<DisplayModes> modes) {
    current() = std::move(modes);
}

std::unique_ptr<DisplayModes> DisplayModes::forPlatform() {
    if (auto xrandr = XRandrDisplayModes::open())
        return xrandr;
    return std::make_unique<NoDisplayModes>();
}
