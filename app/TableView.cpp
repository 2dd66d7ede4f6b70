#include "app/TableView.h"

#include <wx/dataview.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>

void ScrollRowToTop(wxDataViewCtrl& table, unsigned row) {
    GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<int>(row), -1);
    // Aligned, unlike EnsureVisible: GTK scrolls once the reset rows are measured.
    gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(table.GtkGetTreeView()), path, nullptr, TRUE, 0.0f,
                                 0.0f);
    gtk_tree_path_free(path);
}

wxPoint RowsToTable(wxDataViewCtrl& table, const wxPoint& point) {
    // The events come from the rows' own window, below the header; HitTest counts from the top
    // of the whole tree view.
    wxPoint widget;
    gtk_tree_view_convert_bin_window_to_widget_coords(GTK_TREE_VIEW(table.GtkGetTreeView()),
                                                      point.x, point.y, &widget.x, &widget.y);
    return widget;
}

#else

void ScrollRowToTop(wxDataViewCtrl& table, unsigned row) {
    // The generic table scrolls by rows.
    table.Scroll(-1, static_cast<int>(row));
}

wxPoint RowsToTable(wxDataViewCtrl& table, const wxPoint& point) {
    return table.ScreenToClient(table.GetMainWindow()->ClientToScreen(point));
}

#endif
