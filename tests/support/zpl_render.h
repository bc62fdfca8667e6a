// ZPL drawn by a real ZPL renderer, offline: zpl-renderer-js (zebrash compiled to WebAssembly),
// installed by scripts/install-deps.sh into tools/zpl-render and run with node. A missing
// renderer fails the test that needs it, saying so; it never passes in silence.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/shell.h"
#include "support/temp_dir.h"

namespace kelm::testing {

inline bool zplRendererInstalled() {
  const std::filesystem::path script(KELM_ZPL_RENDERER);
  return std::filesystem::exists(script) &&
         std::filesystem::exists(script.parent_path() / "node_modules" / "zpl-renderer-js") &&
         shell("command -v node >/dev/null 2>&1") == 0;
}

// Every label of `zpl` as the renderer prints it on a widthDots × heightDots label at
// `dotsPerMm`. Adds a failure, naming the install script, when the renderer is missing or fails.
inline std::vector<QImage> renderZpl(const std::string& zpl, std::int64_t widthDots,
                                     std::int64_t heightDots, int dotsPerMm) {
  std::vector<QImage> images;
  if (!zplRendererInstalled()) {
    ADD_FAILURE() << "the ZPL renderer is missing: run scripts/install-deps.sh (node and "
                  << "tools/zpl-render/node_modules)";
    return images;
  }
  const TempDir dir;
  const std::filesystem::path input = dir / "labels.zpl";
  std::ofstream(input, std::ios::binary) << zpl;
  const std::string command =
      "node '" + std::string(KELM_ZPL_RENDERER) + "' '" + input.string() + "' " +
      std::to_string(static_cast<double>(widthDots) / dotsPerMm) + " " +
      std::to_string(static_cast<double>(heightDots) / dotsPerMm) + " " +
      std::to_string(dotsPerMm) + " '" + (dir / "label").string() + "' > '" +
      (dir / "count").string() + "' 2> '" + (dir / "errors").string() + "'";
  if (shell(command) != 0) {
    std::ifstream errors(dir / "errors");
    ADD_FAILURE() << "the ZPL renderer failed: "
                  << std::string(std::istreambuf_iterator<char>(errors), {});
    return images;
  }
  for (int i = 0;; ++i) {
    const std::filesystem::path png = dir / ("label-" + std::to_string(i) + ".png");
    if (!std::filesystem::exists(png)) break;
    images.emplace_back(QString::fromStdString(png.string()));
  }
  return images;
}

}  // namespace kelm::testing
