#include <QCloseEvent>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/top_level_windows.h"

// These run on an X display (the platform_x11_windows test starts them under xvfb-run); on the
// offscreen platform nothing can be found and they stop after checking that.
namespace snapkeep::platform {
namespace {

bool OnX11() {
    // "xcb" is the platform name of Qt's X11 plugin.
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

class ClosableWindow : public QWidget {
public:
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        // Counts close requests and accepts each, so the window hides.
        ++closeRequests;
        event->accept();
    }
};

TEST(X11Windows, WithoutAWindowManagerFindsAndClosesAWindowDirectly) {
    std::unique_ptr<TopLevelWindows> windows = CreateTopLevelWindows();
    if (!OnX11()) {
        // Off X11 the finder must report 0 rather than fail.
        EXPECT_EQ(windows->FindWindowByTitle(QStringLiteral("anything")), 0u);
        GTEST_SKIP() << "not on X11";
    }
    ClosableWindow window;
    window.setWindowTitle(QStringLiteral("縮小画像フォルダ - ファイル"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    WindowId found = 0;
    // The title reaches the display asynchronously, so the lookup is retried up to 50 times at 20
    // ms, about one second; the search text is only the start of the title.
    for (int attempt = 0; attempt < 50 && found == 0; ++attempt) {
        QTest::qWait(20);
        found = windows->FindWindowByTitle(QStringLiteral("縮小画像フォルダ"));
    }
    // On failure the message lists every title the service could see.
    ASSERT_NE(found, 0u) << windows->WindowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(windows->FindWindowByTitle(QStringLiteral("no such title")), 0u);
    // An empty name (a folder path without a separator) must not pick some window to close.
    EXPECT_EQ(windows->FindWindowByTitle(QString()), 0u);
    EXPECT_TRUE(windows->RaiseWindow(found));
    EXPECT_TRUE(windows->CloseWindow(found));
    // The close arrives as an event, so the test waits up to 100 × 20 ms for the window to handle
    // it.
    for (int attempt = 0; attempt < 100 && window.closeRequests == 0; ++attempt)
        QTest::qWait(20);
    EXPECT_EQ(window.closeRequests, 1);
    EXPECT_FALSE(window.isVisible());
}

// A stand-in that a test puts in place of the display's windows.
class ListedWindows : public TopLevelWindows {
public:
    // Only the exact title matches, as window 7.
    WindowId FindWindowByTitle(const QString& text) override { return text == u"縮小" ? 7 : 0; }
    bool RaiseWindow(WindowId) override { return true; }
    bool CloseWindow(WindowId window) override {
        closed.push_back(window);
        return true;
    }
    QStringList WindowTitles() override { return {QStringLiteral("縮小")}; }
    std::vector<WindowId> closed;
};

TEST(DesktopWindows, TestsCanPutTheirOwnWindowsInPlace) {
    ListedWindows listed;
    TopLevelWindows* const before = SetDesktopWindows(&listed);
    EXPECT_EQ(before, nullptr);
    EXPECT_EQ(DesktopWindows().FindWindowByTitle(QStringLiteral("縮小")), 7u);
    DesktopWindows().CloseWindow(7);
    EXPECT_EQ(SetDesktopWindows(nullptr), &listed);
    EXPECT_EQ(listed.closed, std::vector<WindowId>{7});
    EXPECT_NE(&DesktopWindows(), &listed);
}

// Plays the window manager on its own connection: it announces itself and a client list on the
// root window and takes the requests that are sent to the root.
class FakeWindowManager {
public:
    FakeWindowManager() {
        // A connection of its own, apart from Qt's, lets it act as another X client on the display
        // named by DISPLAY.
        m_connection = xcb_connect(nullptr, nullptr);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_client = xcb_generate_id(m_connection);
        // An unmapped 10×10 window serves as the one client the fake manager lists.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_client, m_root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const char title[] = "EWMH の窓";
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_client, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 8,
                            std::strlen(title), title);
        // Pointing _NET_SUPPORTING_WM_CHECK at a window and listing it in _NET_CLIENT_LIST is what
        // announces a manager.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, Atom("_NET_SUPPORTING_WM_CHECK"),
                            XCB_ATOM_WINDOW, 32, 1, &m_client);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32,
                            1, &m_client);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        // Only one client may select substructure redirection on the root, so an error here means
        // a real manager already holds it; the checked request waits for that answer.
        xcb_generic_error_t* error =
            xcb_request_check(m_connection, xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask));
        m_redirecting = error == nullptr;
        std::free(error);
        // Flushed so the properties reach the server before the service under test reads them.
        xcb_flush(m_connection);
    }

    // Removing the root properties leaves no announced manager for later tests.
    ~FakeWindowManager() {
        xcb_delete_property(m_connection, m_root, Atom("_NET_SUPPORTING_WM_CHECK"));
        xcb_delete_property(m_connection, m_root, Atom("_NET_CLIENT_LIST"));
        xcb_destroy_window(m_connection, m_client);
        xcb_disconnect(m_connection);
    }

    bool Redirecting() const { return m_redirecting; }
    xcb_window_t Client() const { return m_client; }

    // Interns the name, creating the atom if needed; gives XCB_ATOM_NONE when no reply arrives.
    xcb_atom_t Atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, false, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // The next client message sent to the root, waiting up to about two seconds.
    std::optional<xcb_client_message_event_t> NextRequest() {
        for (int attempt = 0; attempt < 200; ++attempt) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                // The high bit marks events delivered by SendEvent, so it is masked off before the
                // type is compared.
                const bool isMessage = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE;
                xcb_client_message_event_t message{};
                if (isMessage)
                    std::memcpy(&message, event, sizeof message);
                // Every event is freed; only a client message is returned, and others are dropped.
                std::free(event);
                if (isMessage)
                    return message;
            }
            // Waiting lets Qt's side run between polls; 200 × 10 ms makes the two seconds.
            QTest::qWait(10);
        }
        return std::nullopt;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_client = 0;
    bool m_redirecting = false;
};

TEST(X11Windows, WithAWindowManagerAsksItToActivateAndClose) {
    if (!OnX11())
        GTEST_SKIP() << "not on X11";
    FakeWindowManager manager;
    // A real manager holding redirection would receive the requests instead.
    if (!manager.Redirecting())
        GTEST_SKIP() << "a real window manager is running";
    std::unique_ptr<TopLevelWindows> windows = CreateTopLevelWindows();
    // With a manager announced, the search runs over its client list, so the partial title finds
    // the fake client.
    const WindowId found = windows->FindWindowByTitle(QStringLiteral("の窓"));
    ASSERT_EQ(found, manager.Client());
    EXPECT_EQ(windows->FindWindowByTitle(QString()), 0u);
    // Only the listed client appears, none of this process's own windows.
    EXPECT_EQ(windows->WindowTitles(), QStringList{QStringLiteral("EWMH の窓")});

    ASSERT_TRUE(windows->RaiseWindow(found));
    const auto activate = manager.NextRequest();
    ASSERT_TRUE(activate.has_value());
    EXPECT_EQ(activate->type, manager.Atom("_NET_ACTIVE_WINDOW"));
    EXPECT_EQ(activate->window, manager.Client());
    // EWMH puts the source indication in the first word of _NET_ACTIVE_WINDOW; 2 marks a pager or
    // similar tool rather than an ordinary application.
    EXPECT_EQ(activate->data.data32[0], 2u);

    ASSERT_TRUE(windows->CloseWindow(found));
    const auto close = manager.NextRequest();
    ASSERT_TRUE(close.has_value());
    EXPECT_EQ(close->type, manager.Atom("_NET_CLOSE_WINDOW"));
    EXPECT_EQ(close->window, manager.Client());
    // For _NET_CLOSE_WINDOW the first word is a timestamp and the second the source indication,
    // again 2.
    EXPECT_EQ(close->data.data32[1], 2u);
}

}  // namespace
}  // namespace snapkeep::platform
