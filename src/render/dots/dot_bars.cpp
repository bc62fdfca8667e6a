/*
 * Snaps each black bar to whole dots and groups the spans by their exact row range. The std::map
 * orders the groups by top, then by bottom. paint lays out only the groups whose rows meet the
 * band's visible rows.
 */
#include "render/dots/dot_bars.h"

#include <map>

namespace kelm {

DotBars::DotBars(const std::vector<BarElement>& bars, double x, double y) {
  std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> groups;
  for (const BarElement& bar : bars) {
    // White elements add nothing, because the band starts white.
    if (!bar.black) continue;
    const DotRect box = DotRect::covering(x + bar.left, y + bar.top, x + bar.left + bar.width,
                                          y + bar.top + bar.height);
    if (box.isEmpty()) continue;
    reach_ = reach_.united(box);
    groups[{box.top, box.bottom}].emplace_back(box.left, box.right);
  }
  rows_.reserve(groups.size());
  for (auto& [range, spans] : groups) rows_.push_back({range.first, range.second, std::move(spans)});
}

void DotBars::paint(DotBand& band) const {
  const DotRect visible = band.visible();
  for (const Rows& group : rows_) {
    if (group.bottom > visible.top && group.top < visible.bottom)
      band.fillSpans(group.spans, group.top, group.bottom);
  }
}

}  // namespace kelm
