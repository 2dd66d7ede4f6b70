// Time to refresh the action table with a long recording, on a shown window: the refresh call
// itself, then the toolkit's work until it is idle again (layout, drawing the visible rows).
// Then the edits of single rows and of runs of rows, which change the shown rows in place. For
// comparison, the same rows appended one by one to a list-store table.
//
// Usage: table_refresh_bench [actions]   (needs an X display)

#include "app/ActionTable.h"
#include "bench/SyntheticRecording.h"
#include "model/SequenceEdits.h"

#include <wx/app.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void RunUntilIdle() {
    while (wxTheApp->Pending()) {
        wxTheApp->Dispatch();
    }
    while (wxTheApp->ProcessIdle()) {
        while (wxTheApp->Pending()) {
            wxTheApp->Dispatch();
        }
    }
}

// Prints the time of `refresh` and of the toolkit's work after it.
void Measure(const char* what, const std::function<void()>& refresh) {
    const Clock::time_point start = Clock::now();
    refresh();
    const Clock::time_point refreshed = Clock::now();
    RunUntilIdle();
    const Clock::time_point idle = Clock::now();
    std::printf("%-34s refresh %9.1f ms, until idle %9.1f ms\n", what,
                Milliseconds(refreshed - start), Milliseconds(idle - refreshed));
}

// Each edit on the rows the table shows, then its inverse, near the top where they are drawn.
void MeasureEdits(ActionTableModel& model, const std::vector<MouseAction>& rows) {
    RowSet run;
    for (std::size_t row = 10; row < 1010; ++row) {
        run.push_back(row);
    }
    const struct {
        const char* what;
        std::optional<SequenceEdit> edit;
    } edits[] = {
        {"edit: delete one row", DeleteRows(rows, {10})},
        {"edit: set one delay", SetField(rows, 10, ActionField::Delay, 1234)},
        {"edit: insert a wait", InsertWaitBefore(rows, 10, 500)},
        {"edit: move 1000 rows down", MoveRowsDown(rows, run)},
    };
    for (const auto& edit : edits) {
        const ActionChange inverse = edit.edit->change.Inverse();
        Measure(edit.what, [&] { model.Apply(edit.edit->change); });
        Measure("  and back", [&] { model.Apply(inverse); });
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot initialise the toolkit: is DISPLAY an X server?\n");
        return 1;
    }
    const std::vector<MouseAction> actions = SyntheticRecording(count);
    std::printf("%zu actions\n", count);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(500, 860));
    auto* table = new wxDataViewCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxDV_ROW_LINES | wxDV_SINGLE);
    ActionTableModel* model = AttachActionTable(*table, platform::System());
    frame->Show();
    RunUntilIdle();
    for (int run = 1; run <= 3; ++run) {
        Measure("virtual model, long sequence", [&] { model->Show(actions); });
    }
    MeasureEdits(*model, actions);
    Measure("virtual model, after the edits", [&] { model->Show(actions); });
    Measure("virtual model, back to empty", [&] { model->Show({}); });
    frame->Destroy();

    auto* listFrame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(500, 860));
    auto* list = new wxDataViewListCtrl(listFrame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxDV_ROW_LINES);
    for (const char* title : {"#", "Action", "X", "Y", "Delay"}) {
        list->AppendTextColumn(title);
    }
    listFrame->Show();
    RunUntilIdle();
    Measure("list store, one row per action", [&] {
        list->DeleteAllItems();
        wxVector<wxVariant> row(5);
        for (std::size_t i = 0; i < actions.size(); ++i) {
            for (unsigned column = 0; column < 5; ++column) {
                row[column] = ActionTableModel::CellText(platform::System(), actions[i],
                                                         static_cast<unsigned>(i), column);
            }
            list->AppendItem(row);
        }
    });
    listFrame->Destroy();
    RunUntilIdle();
    wxEntryCleanup();
    return 0;
}
