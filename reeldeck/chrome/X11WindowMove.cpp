/*
 * Asks an X11 window manager to move a window, through raw xcb requests on Qt's own connection.
 * startX11Move first checks that the manager lists the move request among its supported hints, and
 * answers false before changing anything if it does not, so the caller can try another way. It
 * then gives up the pointer grab, sends the request to the root window, and sends the window a
 * made-up button release. The order matters: the manager cannot take the pointer while this
 * program still holds it.
 */
#include "X11WindowMove.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The window manager lists every hint it takes; a few hundred at most. The
// cap only bounds the read.
constexpr std::uint32_t kMaxSupportedAtoms = 4096;

// The move request's fields, as the window managers' shared hints define them.
constexpr std::uint32_t kMoveAction = 8;
constexpr std::uint32_t kLeftButton = 1;
constexpr std::uint32_t kFromApplication = 1;

struct FreeDeleter {
    void operator()(void* reply) const { std::free(reply); }
};
// xcb replies are allocated with malloc and belong to the caller, so they are released with free,
// not delete.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    // The argument 1 asks for an existing atom only: a name nobody has registered gives
    // XCB_ATOM_NONE instead of a new atom.
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

bool managerOffers(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t wanted) {
    const xcb_atom_t supported = atom(connection, "_NET_SUPPORTED");
    if (supported == XCB_ATOM_NONE || wanted == XCB_ATOM_NONE)
        return false;
    // The length is counted in 32-bit units, so the cap of 4096 reads at most 4096 atoms, or 16384
    // bytes.
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, kMaxSupportedAtoms),
        nullptr));
    // A missing property still gives a reply, but with type and format 0, so this check covers it
    // too.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == wanted)
            return true;
    }
    return false;
}

} // namespace

bool startX11Move(QWindow* window, QPoint pressedAt) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The geometry is fetched for its root window, which the property and both events need; no
    // reply means the window is not known to the server.
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry)
        return false;
    const xcb_atom_t moveResize = atom(connection, "_NET_WM_MOVERESIZE");
    if (!managerOffers(connection, geometry->root, moveResize))
        return false;

    // The window system counts in device pixels.
    const QPoint device = (QPointF(pressedAt) * window->devicePixelRatio()).toPoint();
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = moveResize;
    // With a pixel ratio of 2, a press at (100, 50) is sent as (200, 100).
    message.data.data32[0] = static_cast<std::uint32_t>(device.x());
    message.data.data32[1] = static_cast<std::uint32_t>(device.y());
    message.data.data32[2] = kMoveAction;
    message.data.data32[3] = kLeftButton;
    message.data.data32[4] = kFromApplication;
    // The manager takes the pointer over from the press's own grab.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    // A manager selects these two masks on the root window, which is how the message reaches it.
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // The button's release now goes to the manager alone; the window hears of
    // it at once instead, or it would take the next movements for a drag.
    xcb_button_release_event_t release;
    std::memset(&release, 0, sizeof release);
    release.response_type = XCB_BUTTON_RELEASE;
    release.detail = XCB_BUTTON_INDEX_1;
    release.time = XCB_CURRENT_TIME;
    release.root = geometry->root;
    release.event = id;
    release.child = XCB_WINDOW_NONE;
    release.root_x = static_cast<std::int16_t>(device.x());
    release.root_y = static_cast<std::int16_t>(device.y());
    const QPoint local =
        device - (QPointF(window->mapToGlobal(QPoint(0, 0))) * window->devicePixelRatio()).toPoint();
    // Event coordinates count from the window's corner: device point (200, 100) with the window's
    // origin at device (160, 80) gives (40, 20).
    release.event_x = static_cast<std::int16_t>(local.x());
    release.event_y = static_cast<std::int16_t>(local.y());
    // The state holds the buttons as they were just before the event, so the left one still counts
    // as down.
    release.state = XCB_BUTTON_MASK_1;
    release.same_screen = 1;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is this program.
    xcb_send_event(connection, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&release));
    // xcb only buffers requests; without the flush they could wait while the user is already
    // dragging.
    xcb_flush(connection);
    // True means the request was sent, not that the manager has acted on it.
    return true;
}
