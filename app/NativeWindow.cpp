#include "app/NativeWindow.h"

#include <wx/window.h>

#ifdef __WXGTK__
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#endif

platform::WindowHandle NativeWindowHandle(wxWindow& window) {
#ifdef __WXMSW__
    return reinterpret_cast<platform::WindowHandle>(window.GetHWND());
#elif defined(__WXGTK__)
    // The frame is not shown yet while it is being built, so its GdkWindow may not exist.
    GtkWidget* widget = window.GetHandle();
    gtk_widget_realize(widget);
    return static_cast<platform::WindowHandle>(
        gdk_x11_window_get_xid(gtk_widget_get_window(widget)));
#else
#error "Tapwright++ needs wxMSW or wxGTK"
#endif
}

void UseCompactControls() {
#ifdef __WXGTK__
    // GTK themes pad buttons and entries for touch: six command rows would not fit in 860
    // pixels, and a 28-pixel button would have no room left for its label.
    static const bool installed = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(
            css,
            "button { min-height: 0; min-width: 0; padding: 2px 4px; }"
            "entry { min-height: 0; padding-top: 2px; padding-bottom: 2px; }"
            // A coloured toggle loses the theme's pressed look: sink it again.
            "button:checked { box-shadow: inset 0 2px 5px rgba(0, 0, 0, 0.7); }",
            -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(css);
        return true;
    }();
    static_cast<void>(installed);
#endif
}

void DisableOverlayScrollBars(wxWindow& scrolled) {
#ifdef __WXGTK__
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolled.GetHandle()), FALSE);
#else
    static_cast<void>(scrolled);
#endif
}
