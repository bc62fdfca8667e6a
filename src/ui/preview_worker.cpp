/*
 * Runs one drawing thread fed by submit. submit replaces the pending request and records its
 * generation in newest_. The loop takes the request, draws it with drawPreview and checks
 * superseded against newest_. For single prints it adds the verifier's scan line. It hands the
 * raster to deliver_ only when nothing newer has arrived.
 */
#include "ui/preview_worker.h"

#include <cstring>
#include <exception>

#include "verify/read_back.h"

namespace kelm {
namespace {

// The print's dots read back by the verifier, on this worker's thread.
QString scanLineOf(const PreviewRaster& raster, const AppSettings& settings) {
  // The grey copy is moved row by row because a QImage scan line can be padded past its width.
  const QImage gray = raster.dots.convertToFormat(QImage::Format_Grayscale8);
  GrayImage dots(gray.width(), gray.height());
  dots.dpi = raster.dpi;
  for (int y = 0; y < gray.height(); ++y) {
    std::memcpy(&dots.at(0, y), gray.constScanLine(y), static_cast<std::size_t>(gray.width()));
  }
  try {
    return QString::fromStdString(readBack(dots, settings).line);
  } catch (const std::exception& error) {
    // A verifier failure still delivers the print, with the reason shown in the line.
    return QStringLiteral("Scan: not checked (%1)").arg(QString::fromUtf8(error.what()));
  }
}

}  // namespace

PreviewWorker::PreviewWorker(std::function<void(PreviewRaster)> deliver)
    : deliver_(std::move(deliver)), thread_([this] { run(); }) {}

PreviewWorker::~PreviewWorker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    // The pending request is dropped so the loop stops rather than drawing it.
    pending_.reset();
  }
  // Whatever is drawn now is superseded by the stop.
  newest_ = UINT64_MAX;
  wake_.notify_one();
  thread_.join();
}

void PreviewWorker::submit(PreviewRequest request) {
  {
    const std::lock_guard lock(mutex_);
    // newest_ is atomic, so the drawing thread reads it through superseded without taking the
    // lock.
    newest_ = request.generation;
    pending_ = std::move(request);
  }
  wake_.notify_one();
}

void PreviewWorker::run() {
  for (;;) {
    PreviewRequest request;
    {
      std::unique_lock lock(mutex_);
      // The predicate covers spurious wakes and a submit made before the thread began waiting.
      wake_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
      // A stop wins over a pending request.
      if (stopping_) return;
      request = std::move(*pending_);
      pending_.reset();
    }
    const std::uint64_t generation = request.generation;
    const auto superseded = [this, generation] { return newest_.load() != generation; };
    try {
      // The font is opened on the first request; if opening throws, font_ stays null and the next
      // request tries again.
      if (!font_) font_ = MonoFont::open();
      PreviewRaster raster = drawPreview(request, font_, superseded);
      // Read back only for a single print that was drawn and is still the newest, since the
      // read-back is slow.
      if (request.print && !raster.refusal && !raster.dots.isNull() && !superseded()) {
        raster.scanLine = scanLineOf(raster, *request.print);
      }
      // Checked again because the read-back may have let a newer request arrive.
      if (!superseded()) deliver_(std::move(raster));
    } catch (const PreviewSuperseded&) {
      // A newer request waits.
    } catch (const std::exception& error) {
      // The print face could not be opened: nothing can be drawn, and the pane says why.
      PreviewRaster refused;
      refused.generation = generation;
      refused.refusal = QString::fromUtf8(error.what());
      if (!superseded()) deliver_(std::move(refused));
    }
  }
}

}  // namespace kelm
