/*
 * Diffs each view against the grid kept from the previous call.
 */
#include "platform/ansi/view_painter.h"

#include <vector>

#include "platform/frame_pipeline.h"

namespace qbx::platform {

std::string ViewPainter::paint(const View& view) {
    // Grids of different sizes cannot be compared cell by cell, so a new size repaints everything.
    const bool fresh = !known_ || shown_.size != view.grid.size;
    const std::vector<bool> row_known(static_cast<std::size_t>(view.grid.size.rows), true);
    painter_.encode(Frame{view, shown_, row_known, CellMatch::by_look, fresh, false, false, 7});
    shown_ = view.grid;
    known_ = true;
    return painter_.take_bytes();
}

}  // namespace qbx::platform
