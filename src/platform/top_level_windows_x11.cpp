/*
 * Implements TopLevelWindows over an XCB connection to one screen's root window. Windows come from
 * the root's _NET_CLIENT_LIST when a window manager publishes one, else from the root's viewable
 * children. Titles come from _NET_WM_NAME in UTF-8, else from WM_NAME. When
 * _NET_SUPPORTING_WM_CHECK is set, raising and closing are requests to the window manager, sent as
 * client messages to the root; otherwise they are direct requests or a WM_DELETE_WINDOW message to
 * the window. Atoms are interned once in the constructor, and the object owns the connection and
 * closes it on destruction.
 */
#include "platform/top_level_windows_x11.h"

#include <QString>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <cstring>
#include <string_view>
#include <vector>

namespace snapkeep::platform {
namespace {

// XCB replies are allocated with malloc and must be released with free; a null reply from a failed
// request stays empty.
template <typename Reply>
struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply<Reply>>;

class X11Windows : public TopLevelWindows {
public:
    // Each Atom call is a round trip to the server; a failed lookup leaves XCB_ATOM_NONE.
    X11Windows(xcb_connection_t* connection, xcb_window_t root) : m_connection(connection), m_root(root) {
        m_clientList = Atom("_NET_CLIENT_LIST");
        m_windowName = Atom("_NET_WM_NAME");
        m_utf8String = Atom("UTF8_STRING");
        m_activeWindow = Atom("_NET_ACTIVE_WINDOW");
        m_closeWindow = Atom("_NET_CLOSE_WINDOW");
        m_supportingCheck = Atom("_NET_SUPPORTING_WM_CHECK");
        m_protocols = Atom("WM_PROTOCOLS");
        m_deleteWindow = Atom("WM_DELETE_WINDOW");
    }

    ~X11Windows() override { xcb_disconnect(m_connection); }

    WindowId FindWindowByTitle(const QString& text) override {
        // Every title contains the empty text; a caller with no name to look for must find nothing
        // rather than the first window (which it might then close).
        if (text.isEmpty())
            return 0;
        // The first window in the list whose title matches wins, which need not be the topmost
        // one.
        for (xcb_window_t window : Windows()) {
            if (Title(window).contains(text))
                return window;
        }
        return 0;
    }

    bool RaiseWindow(WindowId window) override {
        if (window == 0)
            return false;
        // EWMH window managers ignore direct restacking of managed windows, so they are asked
        // through _NET_ACTIVE_WINDOW instead.
        if (HasWindowManager()) {
            // Source 2: a request on the user's behalf, which window managers honour.
            SendToRoot(window, m_activeWindow, {2, XCB_CURRENT_TIME, 0, 0, 0});
        } else {
            // Without a window manager the window is mapped in case it is hidden, restacked above
            // its siblings and focused; focus reverts to the pointer root if the window goes away.
            xcb_map_window(m_connection, window);
            const uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        }
        // A positive xcb_flush means the requests were written, not that anything acted on them.
        return xcb_flush(m_connection) > 0;
    }

    bool CloseWindow(WindowId window) override {
        if (window == 0)
            return false;
        if (HasWindowManager()) {
            // For _NET_CLOSE_WINDOW the timestamp comes first and source 2 second, the reverse of
            // _NET_ACTIVE_WINDOW.
            SendToRoot(window, m_closeWindow, {XCB_CURRENT_TIME, 2, 0, 0, 0});
            return xcb_flush(m_connection) > 0;
        }
        // A window that does not list WM_DELETE_WINDOW in WM_PROTOCOLS cannot be asked to close,
        // so nothing is sent and false is returned.
        if (!SupportsDeleteWindow(window))
            return false;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_protocols;
        event.data.data32[0] = m_deleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        // Sent to the window itself with no event mask, which delivers it to the program that
        // created the window.
        xcb_send_event(m_connection, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        return xcb_flush(m_connection) > 0;
    }

    QStringList WindowTitles() override {
        QStringList titles;
        for (xcb_window_t window : Windows())
            titles << Title(window);
        return titles;
    }

private:
    xcb_atom_t Atom(const char* name) {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(m_connection, false, static_cast<uint16_t>(std::strlen(name)), name);
        const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    ReplyPointer<xcb_get_property_reply_t> Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        // Reads up to 1 << 16 four-byte units (256 KiB) from offset 0, and delete false leaves the
        // property in place.
        const xcb_get_property_cookie_t cookie = xcb_get_property(m_connection, false, window, property, type, 0, 1 << 16);
        return ReplyPointer<xcb_get_property_reply_t>(xcb_get_property_reply(m_connection, cookie, nullptr));
    }

    std::vector<xcb_window_t> WindowList(xcb_window_t window, xcb_atom_t property) {
        const auto reply = Property(window, property, XCB_ATOM_WINDOW);
        // Both format and type must match, so a property of any other type gives an empty list
        // rather than misread data.
        if (!reply || reply->format != 32 || reply->type != XCB_ATOM_WINDOW)
            return {};
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        // The value length is in bytes, so 12 bytes give 3 windows.
        return std::vector<xcb_window_t>(windows, windows + xcb_get_property_value_length(reply.get()) / 4);
    }

    // A window manager is assumed whenever the root carries a non-empty _NET_SUPPORTING_WM_CHECK.
    bool HasWindowManager() { return !WindowList(m_root, m_supportingCheck).empty(); }

    // The managed windows, or without a window manager the mapped children of the root.
    std::vector<xcb_window_t> Windows() {
        std::vector<xcb_window_t> windows = WindowList(m_root, m_clientList);
        if (!windows.empty())
            return windows;
        // An empty client list also leads here, not only a missing one.
        const ReplyPointer<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
        if (!tree)
            return {};
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
            // Only viewable children count, so unmapped windows are skipped; each child costs one
            // round trip.
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                windows.push_back(children[i]);
        }
        return windows;
    }

    QString Title(xcb_window_t window) {
        // The value_len > 0 test lets an empty UTF-8 name fall through to WM_NAME.
        if (const auto name = Property(window, m_windowName, m_utf8String); name && name->value_len > 0)
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name.get())),
                                     xcb_get_property_value_length(name.get()));
        // WM_NAME is accepted with any type and read as UTF-8.
        if (const auto name = Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY); name && name->value_len > 0)
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name.get())),
                                     xcb_get_property_value_length(name.get()));
        // A window with no title gives an empty string, which a non-empty search text never
        // matches.
        return QString();
    }

    bool SupportsDeleteWindow(xcb_window_t window) {
        const auto reply = Property(window, m_protocols, XCB_ATOM_ATOM);
        if (!reply || reply->format != 32)
            return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The byte length divided by 4 gives the number of 32-bit atoms.
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        return std::find(atoms, atoms + count, m_deleteWindow) != atoms + count;
    }

    // Up to five values fill data32, and any left unfilled stay zero from the value
    // initialisation.
    void SendToRoot(xcb_window_t window, xcb_atom_t type, std::initializer_list<uint32_t> data) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = type;
        int i = 0;
        for (uint32_t value : data)
            event.data.data32[i++] = value;
        // EWMH requires messages to the window manager to go to the root with these two masks.
        xcb_send_event(m_connection, false, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }

    // Owned by this object and closed in the destructor.
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    // Filled by the constructor, and left as XCB_ATOM_NONE when interning fails.
    xcb_atom_t m_clientList = XCB_ATOM_NONE;
    xcb_atom_t m_windowName = XCB_ATOM_NONE;
    xcb_atom_t m_utf8String = XCB_ATOM_NONE;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
    xcb_atom_t m_closeWindow = XCB_ATOM_NONE;
    xcb_atom_t m_supportingCheck = XCB_ATOM_NONE;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_deleteWindow = XCB_ATOM_NONE;
};

}  // namespace

std::unique_ptr<TopLevelWindows> ConnectX11Windows() {
    const char* display = std::getenv("DISPLAY");
    // An unset or empty $DISPLAY gives nullptr before any connection is attempted.
    if (display == nullptr || *display == '\0')
        return nullptr;
    int screenNumber = 0;
    // The screen number comes from the display string, so ":0.1" gives 1.
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    // xcb_connect returns an object even on failure, and it still has to be disconnected.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps the screen iterator forward to the requested screen, stopping early if the setup lists
    // fewer screens.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    // A screen number beyond the server's screens gives nullptr rather than a wrong root.
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_unique<X11Windows>(connection, screens.data->root);
}

}  // namespace snapkeep::platform
