// How large the preview shows the workspace: "Fit", the standard preview shrunk to the pane when
// the pane is smaller, or a percentage of the printed size on screen (100 % is true size).
#pragma once

#include <QString>
#include <optional>

namespace kelm {

class PreviewZoom {
 public:
  static constexpr double kSteps[] = {10, 25, 50, 75, 100, 150, 200, 300, 400, 800};

  static PreviewZoom fit() { return {}; }
  static PreviewZoom percent(double value) { return PreviewZoom(value); }

  bool isFit() const { return !percent_; }
  std::optional<double> percentage() const { return percent_; }
  // The next step up or down from this zoom; from Fit, from the percentage Fit shows at.
  PreviewZoom in(double fitPercent) const;
  PreviewZoom out(double fitPercent) const;
  // "Fit" or "100 %".
  QString label() const;

  bool operator==(const PreviewZoom&) const = default;

 private:
  PreviewZoom() = default;
  explicit PreviewZoom(double value) : percent_(value) {}
  std::optional<double> percent_;
};

}  // namespace kelm
