/*
 * Makes sure the X server knows a display mode of a given size and offers it on its connected
 * outputs, through the RandR extension. It works over a connection of its own: it looks for a mode
 * of that size, creates one if there is none, then adds it to each connected output that does not
 * list it yet.
 */
#include "XServerModes.h"

#include <string>

// Xlib's macros clash with Qt's names, so it comes last and only this file sees it.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

bool offerModeOnEveryOutput(QSize size) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    bool ok = resources != nullptr;
    // Zero means no mode found yet. If several modes have the size, the last one in the list is
    // taken.
    RRMode mode = 0;
    for (int i = 0; ok && i < resources->nmode; ++i) {
        if (int(resources->modes[i].width) == size.width() &&
            int(resources->modes[i].height) == size.height())
            mode = resources->modes[i].id;
    }
    if (ok && mode == 0) {
        // The usual shape of a 60 Hz mode of that size; a virtual server shows none of it.
        std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
        XRRModeInfo info{};
        info.width = unsigned(size.width());
        info.height = unsigned(size.height());
        // For 640 x 480 the totals are 800 x 525, which at 60 frames a second makes a dot clock of
        // 25,200,000.
        info.hTotal = unsigned(size.width() * 5 / 4);
        info.vTotal = unsigned(size.height() * 35 / 32);
        info.hSyncStart = info.width + 16;
        info.hSyncEnd = info.width + 112;
        info.vSyncStart = info.height + 10;
        info.vSyncEnd = info.height + 12;
        info.dotClock = static_cast<unsigned long>(info.hTotal) * info.vTotal * 60;
        // The mode info only borrows the characters, so the string has to live until the mode is
        // created.
        info.name = name.data();
        info.nameLength = unsigned(name.size());
        mode = XRRCreateMode(display, root, &info);
        ok = mode != 0;
    }
    for (int i = 0; ok && i < resources->noutput; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        bool listed = false;
        for (int m = 0; output && m < output->nmode; ++m)
            listed = listed || output->modes[m] == mode;
        if (output && output->connection == RR_Connected && !listed)
            XRRAddOutputMode(display, resources->outputs[i], mode);
        if (output)
            XRRFreeOutputInfo(output);
    }
    XSync(display, False);
    if (resources)
        XRRFreeScreenResources(resources);
    XCloseDisplay(display);
    return ok;
}
