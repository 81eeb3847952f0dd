#include "XRandrDisplayModes.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// Xlib's macros (None, Bool, Status, ...) would clash with Qt's names, so it
// comes last and only this file sees it.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

struct XRandrDisplayModes::Connection {
    Display* display = nullptr;
    Window root = 0;

    ~Connection() {
        if (display)
            XCloseDisplay(display);
    }
};

namespace {

// Frees what Xrandr hands out when it goes out of scope.
struct Resources {
    XRRScreenResources* value;
    ~Resources() {
        if (value)
            XRRFreeScreenResources(value);
    }
};
struct OutputInfo {
    XRROutputInfo* value;
    ~OutputInfo() {
        if (value)
            XRRFreeOutputInfo(value);
    }
};
struct CrtcInfo {
    XRRCrtcInfo* value;
    ~CrtcInfo() {
        if (value)
            XRRFreeCrtcInfo(value);
    }
};

const XRRModeInfo* modeInfo(const XRRScreenResources& resources, RRMode mode) {
    for (int i = 0; i < resources.nmode; ++i)
        if (resources.modes[i].id == mode)
            return &resources.modes[i];
    return nullptr;
}

double refreshRate(const XRRModeInfo& mode) {
    const double dots = double(mode.hTotal) * double(mode.vTotal);
    return dots > 0 ? double(mode.dotClock) / dots : 0;
}

bool sideways(Rotation rotation) {
    return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

// Xlib's default answer to a protocol error is to end the process; a refused
// mode change must only be a failed one.
bool g_errorSeen = false;
int noteError(Display*, XErrorEvent*) {
    g_errorSeen = true;
    return 0;
}
struct ErrorTrap {
    int (*previous)(Display*, XErrorEvent*);
    ErrorTrap() : previous(XSetErrorHandler(noteError)) { g_errorSeen = false; }
    ~ErrorTrap() { XSetErrorHandler(previous); }
};

// The screen's size as the server has it now. Xlib's own record of it
// changes only when a change event is read, which this connection never does.
std::pair<int, int> rootSize(Display* display, Window root) {
    Window rootOfRoot = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, root, &rootOfRoot, &x, &y, &width, &height, &border, &depth))
        return {DisplayWidth(display, DefaultScreen(display)),
                DisplayHeight(display, DefaultScreen(display))};
    return {int(width), int(height)};
}

// Makes the screen exactly as large as its outputs show, as a mode change
// of the whole display does: a smaller mode leaves no part of the desktop
// out of sight, and everyone (window managers too) hears of the new size.
void fitScreenToOutputs(Display* display, Window root) {
    Resources resources{XRRGetScreenResourcesCurrent(display, root)};
    if (!resources.value)
        return;
    int width = 0;
    int height = 0;
    for (int i = 0; i < resources.value->ncrtc; ++i) {
        CrtcInfo crtc{XRRGetCrtcInfo(display, resources.value, resources.value->crtcs[i])};
        if (!crtc.value || crtc.value->mode == 0)
            continue;
        width = std::max(width, crtc.value->x + int(crtc.value->width));
        height = std::max(height, crtc.value->y + int(crtc.value->height));
    }
    const int screenNumber = DefaultScreen(display);
    const auto [screenWidth, screenHeight] = rootSize(display, root);
    if (width <= 0 || height <= 0 || (width == screenWidth && height == screenHeight))
        return;
    const double mmPerPixel = DisplayWidthMM(display, screenNumber) / double(std::max(1, screenWidth));
    XRRSetScreenSize(display, root, width, height, int(width * mmPerPixel), int(height * mmPerPixel));
    XSync(display, False);
}

} // namespace

std::unique_ptr<XRandrDisplayModes> XRandrDisplayModes::open() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(nullptr);
    if (!connection->display)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(connection->display, &eventBase, &errorBase) ||
        !XRRQueryVersion(connection->display, &major, &minor) || major < 1 || (major == 1 && minor < 2))
        return nullptr;
    connection->root = DefaultRootWindow(connection->display);
    return std::unique_ptr<XRandrDisplayModes>(new XRandrDisplayModes(std::move(connection)));
}

XRandrDisplayModes::XRandrDisplayModes(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection)) {}

XRandrDisplayModes::~XRandrDisplayModes() = default;

std::optional<DisplayModes::Output> XRandrDisplayModes::outputOf(const QWidget& window) {
    Display* display = m_connection->display;
    Resources resources{XRRGetScreenResourcesCurrent(display, m_connection->root)};
    if (!resources.value)
        return std::nullopt;
    // Qt names its screens after the outputs; with one active output there is nothing to choose.
    const QScreen* screen = window.screen();
    const QString wanted = screen ? screen->name() : QString();
    std::optional<Output> only;
    int active = 0;
    for (int i = 0; i < resources.value->noutput; ++i) {
        OutputInfo output{XRRGetOutputInfo(display, resources.value, resources.value->outputs[i])};
        if (!output.value || output.value->crtc == 0)
            continue;
        CrtcInfo crtc{XRRGetCrtcInfo(display, resources.value, output.value->crtc)};
        if (!crtc.value || crtc.value->mode == 0)
            continue;
        const XRRModeInfo* mode = modeInfo(*resources.value, crtc.value->mode);
        if (!mode)
            continue;
        Output found{QString::fromLocal8Bit(output.value->name, output.value->nameLen),
                     QSize(int(mode->width), int(mode->height))};
        if (found.name == wanted)
            return found;
        ++active;
        only = found;
    }
    return active == 1 ? only : std::nullopt;
}

DisplayModes::Change XRandrDisplayModes::setMode(const QString& outputName, QSize size) {
    Display* display = m_connection->display;
    Resources resources{XRRGetScreenResourcesCurrent(display, m_connection->root)};
    if (!resources.value)
        return Change::Failed;
    for (int i = 0; i < resources.value->noutput; ++i) {
        const RROutput outputId = resources.value->outputs[i];
        OutputInfo output{XRRGetOutputInfo(display, resources.value, outputId)};
        if (!output.value || output.value->crtc == 0 ||
            QString::fromLocal8Bit(output.value->name, output.value->nameLen) != outputName)
            continue;
        CrtcInfo crtc{XRRGetCrtcInfo(display, resources.value, output.value->crtc)};
        if (!crtc.value)
            return Change::Failed;
        const XRRModeInfo* current = modeInfo(*resources.value, crtc.value->mode);
        const double currentRate = current ? refreshRate(*current) : 0;
        // The output's own mode of that size whose refresh rate is nearest the current one.
        RRMode chosen = 0;
        double distance = std::numeric_limits<double>::max();
        for (int m = 0; m < output.value->nmode; ++m) {
            const XRRModeInfo* mode = modeInfo(*resources.value, output.value->modes[m]);
            if (!mode || int(mode->width) != size.width() || int(mode->height) != size.height())
                continue;
            const double d = std::abs(refreshRate(*mode) - currentRate);
            if (d < distance) {
                distance = d;
                chosen = mode->id;
            }
        }
        if (chosen == 0)
            return Change::Failed;
        if (chosen == crtc.value->mode)
            return Change::Done;
        // A larger mode needs a screen large enough to hold it.
        const int width = sideways(crtc.value->rotation) ? size.height() : size.width();
        const int height = sideways(crtc.value->rotation) ? size.width() : size.height();
        const int screenNumber = DefaultScreen(display);
        const auto [screenWidth, screenHeight] = rootSize(display, m_connection->root);
        const int neededWidth = std::max(screenWidth, crtc.value->x + width);
        const int neededHeight = std::max(screenHeight, crtc.value->y + height);
        ErrorTrap trap;
        if (neededWidth != screenWidth || neededHeight != screenHeight) {
            const double mmPerPixel =
                DisplayWidthMM(display, screenNumber) / double(std::max(1, screenWidth));
            XRRSetScreenSize(display, m_connection->root, neededWidth, neededHeight,
                             int(neededWidth * mmPerPixel), int(neededHeight * mmPerPixel));
        }
        const Status status = XRRSetCrtcConfig(display, resources.value, output.value->crtc, CurrentTime,
                                               crtc.value->x, crtc.value->y, chosen, crtc.value->rotation,
                                               crtc.value->outputs, crtc.value->noutput);
        XSync(display, False);
        if (status != RRSetConfigSuccess || g_errorSeen)
            return Change::Failed;
        fitScreenToOutputs(display, m_connection->root);
        return Change::Done;
    }
    return Change::Failed;
}
