#include "platform/x11/Connection.h"
#include "platform/x11/Pixels.h"
#include "platform/x11/X11Services.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <glib.h>

#include <cstdlib>
#include <memory>

namespace platform::x11 {

namespace {

// How often the overlay looks where its window is: a move is followed within this time.
constexpr unsigned kFollowIntervalMs = 40;
// Pixels at least this opaque are shown; the shape of a window has no partial alpha.
constexpr std::uint8_t kShownAlpha = 128;

// The shape of the picture's shown pixels: one rectangle per run of them in a row.
std::vector<XRectangle> ShownRuns(const RgbaPicture& picture) {
    std::vector<XRectangle> runs;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row =
            picture.rgba.data() + static_cast<std::size_t>(y) * picture.width * 4;
        int start = -1;
        for (int x = 0; x <= picture.width; ++x) {
            const bool shown = x < picture.width && row[x * 4 + 3] >= kShownAlpha;
            if (shown && start < 0) {
                start = x;
            } else if (!shown && start >= 0) {
                runs.push_back({static_cast<short>(start), static_cast<short>(y),
                                static_cast<unsigned short>(x - start), 1});
                start = -1;
            }
        }
    }
    return runs;
}

// A shaped override-redirect window: no window manager frames, moves or stacks it, and it needs
// no compositor, since the server itself leaves out what lies outside its shape. Its input shape
// is empty, so the server hands every click on it to the window below.
class X11Overlay final : public Overlay {
public:
    explicit X11Overlay(Services& system) : system(system) {}
    ~X11Overlay() override {
        Hide();
        if (Display* display = connection.Get()) {
            ErrorTrap trap(display);
            if (pixmap != None) {
                XFreePixmap(display, pixmap);
            }
            if (window != None) {
                XDestroyWindow(display, window);
            }
            trap.Sync();
        }
    }
    X11Overlay(const X11Overlay&) = delete;
    X11Overlay& operator=(const X11Overlay&) = delete;

    bool Show(WindowHandle shownOver, const RgbaPicture& picture) override {
        Display* display = connection.Open();
        if (!display || picture.width <= 0 || picture.height <= 0 ||
            picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
            return false;
        }
        ErrorTrap trap(display);
        if ((window == None && !Create(display)) || !Paint(display, picture)) {
            return false;
        }
        target = shownOver;
        if (timer == 0) {
            timer = g_timeout_add(kFollowIntervalMs, OnTimer, this);
        }
        Follow();
        return trap.Sync() == 0;
    }

    void Hide() override {
        target = 0;
        if (timer != 0) {
            g_source_remove(timer);
            timer = 0;
        }
        Unmap();
    }

private:
    bool Create(Display* display) {
        const int screen = DefaultScreen(display);
        if (DefaultVisual(display, screen)->c_class != TrueColor) {
            return false;
        }
        int event = 0;
        int error = 0;
        if (!XShapeQueryExtension(display, &event, &error)) {
            return false;
        }
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel(display, screen);
        window = XCreateWindow(display, RootWindow(display, screen), 0, 0, 1, 1, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                               &attributes);
        XStoreName(display, window, "Tapwright++ points");
        XShapeCombineRectangles(display, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
        return window != None;
    }

    // The picture becomes the window's background, which the server draws itself on every
    // exposure, and its opaque pixels the window's shape.
    bool Paint(Display* display, const RgbaPicture& picture) {
        const int screen = DefaultScreen(display);
        Visual* visual = DefaultVisual(display, screen);
        const int depth = DefaultDepth(display, screen);
        const auto width = static_cast<unsigned>(picture.width);
        const auto height = static_cast<unsigned>(picture.height);
        char* data = static_cast<char*>(std::malloc(static_cast<std::size_t>(width) * height * 4));
        ImagePtr image(XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, data,
                                    width, height, 32, 0));
        if (!image) {
            std::free(data);
            return false;
        }
        const ChannelBits red(visual->red_mask);
        const ChannelBits green(visual->green_mask);
        const ChannelBits blue(visual->blue_mask);
        const std::uint8_t* in = picture.rgba.data();
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x, in += 4) {
                XPutPixel(image.get(), static_cast<int>(x), static_cast<int>(y),
                          red.To(in[0]) | green.To(in[1]) | blue.To(in[2]));
            }
        }
        if (pixmap != None) {
            XFreePixmap(display, pixmap);
        }
        pixmap = XCreatePixmap(display, window, width, height, static_cast<unsigned>(depth));
        GC gc = XCreateGC(display, pixmap, 0, nullptr);
        XPutImage(display, pixmap, gc, image.get(), 0, 0, 0, 0, width, height);
        XFreeGC(display, gc);
        XResizeWindow(display, window, width, height);
        XSetWindowBackgroundPixmap(display, window, pixmap);
        std::vector<XRectangle> runs = ShownRuns(picture);
        XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, runs.data(),
                                static_cast<int>(runs.size()), ShapeSet, YXBanded);
        XClearWindow(display, window);
        return true;
    }

    static gboolean OnTimer(gpointer self) {
        static_cast<X11Overlay*>(self)->Follow();
        return G_SOURCE_CONTINUE;
    }

    // Over the target's client area and above every other window while the target shows.
    void Follow() {
        Display* display = connection.Get();
        if (!display || target == 0) {
            return;
        }
        Point origin;
        if (!system.IsWindow(target) || system.IsIconic(target) ||
            !system.ClientToScreen(target, origin)) {
            Unmap();
            return;
        }
        ErrorTrap trap(display);
        if (!mapped || origin.x != placed.x || origin.y != placed.y) {
            XMoveWindow(display, window, origin.x, origin.y);
            placed = origin;
        }
        if (!mapped) {
            XMapRaised(display, window);
            mapped = true;
        } else if (!OnTop(display)) {
            XRaiseWindow(display, window);
        }
        XFlush(display);
    }

    // Whether the window is the last of the root's children: a window manager raises the frames
    // of the windows it activates above it.
    bool OnTop(Display* display) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) ==
            0) {
            return true;
        }
        const bool top = count > 0 && children[count - 1] == window;
        XFree(children);
        return top;
    }

    void Unmap() {
        Display* display = connection.Get();
        if (display && mapped) {
            ErrorTrap trap(display);
            XUnmapWindow(display, window);
            XFlush(display);
        }
        mapped = false;
    }

    Services& system;
    Connection connection;
    Window window = None;
    Pixmap pixmap = None;
    WindowHandle target = 0;
    Point placed;
    bool mapped = false;
    guint timer = 0;
};

} // namespace

std::unique_ptr<Overlay> X11Services::CreateOverlay() {
    return std::make_unique<X11Overlay>(*this);
}

} // namespace platform::x11
