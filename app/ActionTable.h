#pragma once

// The rows of the action table, made on demand from a copy of the shown actions, so that a
// refresh costs the same for ten actions as for a hundred thousand.

#include "model/Models.h"
#include "model/SequenceEdits.h"
#include "platform/Platform.h"

#include <wx/dataview.h>

#include <vector>

enum ActionColumn : unsigned { COLUMN_INDEX, COLUMN_ACTION, COLUMN_X, COLUMN_Y, COLUMN_DELAY };

// The commands of the table's context menu, on its selected rows, and then on the whole
// sequence.
enum RowCommandId : int {
    EDIT_DELETE = 3000,
    EDIT_DUPLICATE,
    EDIT_INSERT_WAIT,
    EDIT_INSERT_WAIT_COLOUR,
    EDIT_INSERT_WAIT_IMAGE,
    EDIT_MOVE_UP,
    EDIT_MOVE_DOWN,
    EDIT_THIN_MOVES,
};

class ActionTableModel : public wxDataViewVirtualListModel {
public:
    // `os` names the keys of key actions; a wait's swatch or thumbnail is `iconSide` pixels.
    ActionTableModel(platform::Services& os, int iconSide) : os(os), iconSide(iconSide) {}

    void Show(const std::vector<MouseAction>& actions);
    // Makes the same change to the shown rows as an edit made to the actions, without copying
    // them again.
    void Apply(const ActionChange& change);

    // A key action shows "Key Down" or "Key Up" and its key's name under X; it has no Y. A
    // wait's Action cell also shows what it waits for (WaitPreview), which this text leaves out.
    static wxString CellText(platform::Services& os, const MouseAction& action, unsigned row,
                             unsigned column);

    // The row of the action being played, drawn highlighted; -1 for none.
    void SetCurrentRow(int row);
    int CurrentRow() const { return currentRow; }

    // A row's tooltip: "Button: Left" for a press or release, "Key: Q" for a key, what a wait
    // waits for, how long and what then, nothing for a move or a wheel's turn.
    static wxString RowTip(platform::Services& os, const MouseAction& action);

    void GetValueByRow(wxVariant& value, unsigned row, unsigned column) const override;
    bool GetAttrByRow(unsigned row, unsigned column, wxDataViewItemAttr& attr) const override;
    bool SetValueByRow(const wxVariant& value, unsigned row, unsigned column) override;

private:
    platform::Services& os;
    int iconSide;
    std::vector<MouseAction> shown;
    int currentRow = -1;
};

// Adds the five columns to the table, each as wide as its widest text in the table's font,
// and connects it to a new model, which the table owns.
ActionTableModel* AttachActionTable(wxDataViewCtrl& table, platform::Services& os);
