/*
 * Sorts command lines into window and headless without Qt. No arguments, open with at most one
 * file, or a single .kelm or .json path ask for the window.
 */
#include "window_request.h"

namespace kelm::cli {
namespace {

bool endsWith(const std::string& text, const std::string& tail) {
  // The text must be strictly longer than the tail, so a bare ".kelm" is no project path.
  return text.size() > tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isProjectPath(const std::string& arg) {
  return endsWith(arg, ".kelm") || endsWith(arg, ".json");
}

}  // namespace

std::optional<WindowRequest> windowRequest(const std::vector<std::string>& args) {
  if (args.empty()) return WindowRequest{};
  if (args.front() == "open" && args.size() <= 2) {
    if (args.size() == 2) return WindowRequest{args[1]};
    return WindowRequest{};
  }
  if (args.size() == 1 && isProjectPath(args.front())) return WindowRequest{args.front()};
  return std::nullopt;
}

}  // namespace kelm::cli
