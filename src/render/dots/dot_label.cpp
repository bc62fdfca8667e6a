/*
 * Builds both symbols' scenes at their own origins and asks placeLabel where each goes. It then
 * copies them into one scene enlarged by marginDots on the right and bottom, with each symbol cut
 * to the label's rectangle.
 */
#include "render/dots/dot_label.h"

#include "render/dots/dot_symbol.h"
#include "render/label_layout.h"

namespace kelm {

DotScene DotLabel::scene(const CombinedLabel& label, const std::shared_ptr<const MonoFont>& font,
                         int marginDots, const LogoPixels* logo) {
  requireLabelLengths(label);
  const DotScene oneD = DotSymbol::scene(label.oneD, std::nullopt, font);
  const DotScene twoD = DotSymbol::scene(label.twoD, std::nullopt, font, 0, logo);
  const LabelPlacement at =
      placeLabel(label, {oneD.width(), oneD.height()}, {twoD.width(), twoD.height()});
  DotScene scene(at.canvas.width + marginDots, at.canvas.height + marginDots);
  // Nothing reaches the margin, as on a canvas of the label's size.
  const DotRect labelRect{0, 0, static_cast<int>(at.canvas.width),
                          static_cast<int>(at.canvas.height)};
  // The 2D code is added first, so its steps paint before the 1D code's steps wherever they meet.
  scene.add(twoD, at.twoDX, at.twoDY, labelRect);
  scene.add(oneD, at.oneDX, at.oneDY, labelRect);
  return scene;
}

}  // namespace kelm
