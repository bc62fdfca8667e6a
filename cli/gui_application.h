// The QGuiApplication that painting needs: Qt keeps its font database there, and captions,
// human-readable lines and ruler labels are text. Commands that paint start it before their first
// paint; the others never do, so they run wherever the process can start.
#pragma once

namespace kelm::cli {

// Starts the process's QGuiApplication unless one is running. Unless a platform chosen through
// QT_QPA_PLATFORM starts (tried first in a child process), it runs on Qt's offscreen platform:
// exports only paint images, and a display that cannot be reached would otherwise abort the
// process. It lives until the
// process ends. Throws RenderError when the process
// already runs an application object that cannot paint text.
void ensureGuiApplication();

}  // namespace kelm::cli
