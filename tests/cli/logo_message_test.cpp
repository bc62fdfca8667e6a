// Every message about a logo's size states the same largest safe side, rounded down, and applies
// it: the size readout's logo line, its warning and the export's refusal. Where the budget leaves
// no room for a logo, each says so in words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exit_codes.h"
#include "support/run_kelm.h"
#include "support/export_args.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::Outcome;
using testing::runKelm;
using testing::TempDir;
using testing::withSets;

TEST(LogoMessages, StateOneRoundedDownMaximumOrNoLogoInWords) {
  const std::string logo = "logo.imagePath=" + std::string(KELM_TEST_DATA_DIR) + "/logo.png";
  struct Case {
    std::vector<std::string> sets;
    int exportStatus;
    std::string readout;  // the logo line
    std::string refusal;  // what the export says, empty when it exports
  };
  const std::vector<Case> cases{
      // 3.07 mm is the largest safe side: 3.0 everywhere, and 3.1 is over it.
      {{"print.dpi=600", "workspace.errorCorrection=quartile", "logo.sideMm=3.1"},
       cli::kExitNothing,
       "✗ Logo 3.4% of 3.2% budget · max ≈ 3.0 mm",
       "the logo covers 3.4% of the symbol, over its 3.2% budget (largest safe logo ≈ 3.0 mm)"},
      {{"print.dpi=600", "workspace.errorCorrection=quartile", "logo.sideMm=3.0"},
       cli::kExitOk,
       "✓ Logo 3.2% of 3.2% budget · max ≈ 3.0 mm",
       ""},
      // At level L the budget leaves 0.2 mm, under one module: no logo.
      {{"print.dpi=600", "workspace.errorCorrection=low", "logo.sideMm=0.2"},
       cli::kExitNothing,
       "✗ Logo 0.018% · the budget allows no logo",
       "the logo covers 0.018% of the symbol, but its budget allows no logo"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::vector<std::string> sets = c.sets;
    sets.push_back(logo);
    const Outcome size = runKelm(withSets({"size"}, sets));
    EXPECT_NE(size.out.find(c.readout + "\n"), std::string::npos) << size.out;
    const Outcome exported = runKelm(withSets({"export", "-o", (dir / "code.png").string()}, sets));
    EXPECT_EQ(exported.status, c.exportStatus) << exported.err;
    if (!c.refusal.empty())
      EXPECT_NE(exported.err.find(c.refusal), std::string::npos) << exported.err;
  }
}

}  // namespace
}  // namespace kelm
