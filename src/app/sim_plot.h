#pragma once
// The balance run's plot: cash (left axis) and fishing level (right axis) over simulated time as a
// self-contained SVG document. Level steps sit at the moment they happened (the milestones' times,
// not the next sampled minute), spells with no purchase for a minute or more are shaded, and every
// milestone is a dashed line with a numbered badge at the top of the plot; the badges stack in
// lanes so that none covers another, and a legend under the plot lists them by number in columns.
// Every piece of text that could crowd another is a <text class="label"> whose box the layout
// keeps apart (width estimated by textWidth; tests read the boxes back from the document).

#include <string>
#include <vector>

#include "app/sim_report.h"

namespace tp {

/// The width in pixels of `text` at `fontSize` in the plot's sans-serif font, a little generous.
double textWidth(const std::string& text, double fontSize);

/// Draws `r` bold; each report of `faint` (the runs of a batch) thin and pale behind it, and then
/// the gaps shaded are the faint runs' own, each at a fraction of the full shade. `title`
/// replaces the default heading when not empty.
std::string plotSvg(const SimReport& r, const std::vector<SimReport>& faint = {},
                    const std::string& title = "");

}  // namespace tp
