// The preview's own thread: draws the newest request it was given and hands the raster over.
// A request given while another is drawn supersedes it: the older one stops at its next band of
// rows and is never handed over, so the window's thread never waits for a drawing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "render/dots/mono_font.h"
#include "ui/preview_raster.h"

namespace kelm {

class PreviewWorker {
 public:
  // `deliver` is called on the worker's thread with each raster drawn to the end.
  explicit PreviewWorker(std::function<void(PreviewRaster)> deliver);
  // Stops the drawing under way and waits for the thread.
  ~PreviewWorker();
  PreviewWorker(const PreviewWorker&) = delete;
  PreviewWorker& operator=(const PreviewWorker&) = delete;

  // Draws `request` next, in place of anything asked before; its generation must be the highest
  // given yet.
  void submit(PreviewRequest request);

 private:
  void run();

  std::function<void(PreviewRaster)> deliver_;
  std::shared_ptr<const MonoFont> font_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<PreviewRequest> pending_;
  bool stopping_ = false;
  std::atomic<std::uint64_t> newest_{0};
  std::thread thread_;
};

}  // namespace kelm
