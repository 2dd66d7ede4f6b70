#include "app/PointsOverlay.h"

#include "app/PointsPicture.h"

bool PointsOverlay::Update(bool shown, platform::WindowHandle target,
                           const std::vector<MouseAction>& actions, const RowSet& chosen) {
    platform::Rect area;
    if (!shown || target == 0 || !os.GetClientRect(target, area) || area.right <= 0 ||
        area.bottom <= 0) {
        Hide();
        return true;
    }
    std::vector<Mark> marks = PointMarks(actions, chosen);
    if (target == shownTarget && area.right == shownArea.right && area.bottom == shownArea.bottom &&
        marks == shownMarks) {
        return true;
    }
    if (!overlay) {
        overlay = os.CreateOverlay();
    }
    if (!overlay ||
        !overlay->Show(target, DrawPointMarks(marks, wxSize(area.right, area.bottom)))) {
        Hide();
        return false;
    }
    shownTarget = target;
    shownArea = area;
    shownMarks = std::move(marks);
    return true;
}

void PointsOverlay::Hide() {
    if (overlay) {
        overlay->Hide();
    }
    shownTarget = 0;
    shownMarks.clear();
}
