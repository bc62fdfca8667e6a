// A test suite against a private CUPS scheduler whose printers are the suite's own listeners:
// the scheduler, a data folder for the job log, and the real `kelm` binary run against both.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "printing/private_cups.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace kelm::testing {

class CupsSuite : public ::testing::Test {
 protected:
  // Starts the scheduler, then `addQueues` sets up the suite's printers. A scheduler that cannot
  // be set up fails every test with the reason (an exception here would have GoogleTest report
  // the tests as skipped).
  static void startCups(const std::function<void(PrivateCups&)>& addQueues) {
    dataFolder_ = std::make_unique<TempDir>();
    setupFailure_.clear();
    try {
      cups_ = std::make_unique<PrivateCups>();
      addQueues(*cups_);
    } catch (const std::exception& e) {
      setupFailure_ = e.what();
    }
  }
  static void stopCups() { cups_.reset(); }
  void SetUp() override {
    if (!setupFailure_.empty()) FAIL() << "the private CUPS scheduler: " << setupFailure_;
  }

  // The real `kelm` binary against the private scheduler (or `server`).
  static ChildOutcome kelm(const std::vector<std::string>& args, const std::string& server = "") {
    ChildSetup setup;
    setup.environment = {"CUPS_SERVER=" + (server.empty() ? cups_->socket() : server),
                         "XDG_DATA_HOME=" + dataFolder_->path().string()};
    return runBinary(KELM_BINARY, args, {}, {}, setup);
  }

  // The job log's last record.
  static nlohmann::json lastRecord() {
    std::ifstream log(dataFolder_->path() / "kelm/jobs.jsonl");
    std::string line, last;
    while (std::getline(log, line)) last = line;
    return last.empty() ? nlohmann::json() : nlohmann::json::parse(last);
  }

  inline static std::unique_ptr<PrivateCups> cups_;
  inline static std::unique_ptr<TempDir> dataFolder_;
  inline static std::string setupFailure_;
};

}  // namespace kelm::testing
