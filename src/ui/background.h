// Work that must not block the window: run on Qt's thread pool, answered on the window's thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>

namespace kelm {

// Runs `work` on the thread pool, then `done` on the application's thread with what `work` threw
// (null when it returned). `done` is dropped when `context` is gone by then.
void runInBackground(QObject* context, std::function<void()> work,
                     std::function<void(std::exception_ptr)> done);

// Calls `fn` on the application's thread unless `context` is gone by then. Safe from any thread
// as long as the guard was made on the application's thread.
void postToWindow(const QPointer<QObject>& context, std::function<void()> fn);

}  // namespace kelm
