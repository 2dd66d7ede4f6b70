#pragma once

// What wxDataViewCtrl does differently on each toolkit, for the action table.

#include <wx/gdicmn.h>

class wxDataViewCtrl;

// Scrolls the table so that `row` is the first one shown, as near as its count allows.
void ScrollRowToTop(wxDataViewCtrl& table, unsigned row);

// A mouse event's position on the table's main window, as HitTest takes it.
wxPoint RowsToTable(wxDataViewCtrl& table, const wxPoint& point);
