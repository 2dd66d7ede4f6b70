#pragma once

// The marks of the sequence shown over its target while the person asks for them.

#include "model/PointMarks.h"
#include "platform/Platform.h"

#include <memory>
#include <vector>

class PointsOverlay {
public:
    explicit PointsOverlay(platform::Services& os) : os(os) {}

    // Shows the marks of the chosen rows, of all when none are chosen, over the target's client
    // area; with `shown` off or no target, nothing. Draws again only when what it shows changes.
    // False when the system could not show them.
    bool Update(bool shown, platform::WindowHandle target, const std::vector<MouseAction>& actions,
                const RowSet& chosen);

private:
    void Hide();

    platform::Services& os;
    // Made when first shown.
    std::unique_ptr<platform::Overlay> overlay;
    // What is shown; no target when nothing is.
    platform::WindowHandle shownTarget = 0;
    platform::Rect shownArea;
    std::vector<Mark> shownMarks;
};
