// The toolbar's icons: the platform icon theme's where it has one, otherwise drawn here in the
// text colour so they follow the light and dark appearance.
#pragma once

#include <QIcon>
#include <QString>

namespace kelm {

enum class ToolbarIcon {
  folder,
  floppy,
  photo,
  clipboard,
  filledPhoto,
  textDocument,
  richDocument,
  info
};

QIcon toolbarIcon(ToolbarIcon icon);

}  // namespace kelm
