/*
 * Tests writeFileAtomic, readFileLimited and byteSizeText against real files in a temporary
 * directory. Most write tests check the target's contents afterwards and, through dir.entries(),
 * that no temporary file is left beside it, whether the write succeeded or failed. Failures are
 * expected as FileWriteError, FileReadError or FileTooLargeError, checked by their path, reason or
 * limit. Some tests change process-wide state (the file size limit, a signal handler, directory
 * permissions) and restore it before their checks.
 */
#include "state/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace kelm {
namespace {

namespace fs = std::filesystem;
using testing::readText;
using testing::TempDir;
using testing::writeText;

using Entries = std::vector<std::string>;

TEST(AtomicWrite, CreatesAndReplacesWithNothingLeftBeside) {
  TempDir dir;
  const fs::path target = dir / "design.kelm";

  // Writing "" after a longer text shows that the replacement keeps nothing of the old contents,
  // and the single entry left shows that no temporary file remains.
  writeFileAtomic(target, "first");
  EXPECT_EQ(readText(target), "first");
  writeFileAtomic(target, "second, longer than the first");
  EXPECT_EQ(readText(target), "second, longer than the first");
  writeFileAtomic(target, "");
  EXPECT_EQ(readText(target), "");
  EXPECT_EQ(dir.entries(), Entries{"design.kelm"});
}

TEST(AtomicWrite, WritesBinaryContentUnchanged) {
  TempDir dir;
  std::string bytes;
  // Every byte value from 0 to 255, including NUL and bytes that are not valid UTF-8, must come
  // back unchanged.
  for (int i = 0; i < 256; ++i)
    bytes.push_back(static_cast<char>(i));
  bytes += std::string(200000, 'x');  // more than one write call may take
  writeFileAtomic(dir / "code.png", bytes);
  EXPECT_EQ(readText(dir / "code.png"), bytes);
}

TEST(AtomicWrite, TargetThatIsADirectoryFailsAndStaysIntact) {
  TempDir dir;
  fs::create_directory(dir / "taken");
  writeText(dir / "taken" / "inside.txt", "keep");

  // Writing onto a directory must throw with the target in both path() and the message, and must
  // leave the directory and its file untouched.
  try {
    writeFileAtomic(dir / "taken", "new");
    FAIL() << "expected FileWriteError";
  } catch (const FileWriteError& e) {
    EXPECT_EQ(e.path(), dir / "taken");
    EXPECT_NE(std::string(e.what()).find("taken"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  EXPECT_EQ(readText(dir / "taken" / "inside.txt"), "keep");
  EXPECT_EQ(dir.entries(), Entries{"taken"});
}

TEST(AtomicWrite, MissingDirectoryFailsWithTheReason) {
  TempDir dir;
  // The reason carries the system's text for the failed call, and nothing may appear in the
  // existing parent.
  try {
    writeFileAtomic(dir / "no-such-dir" / "design.kelm", "x");
    FAIL() << "expected FileWriteError";
  } catch (const FileWriteError& e) {
    EXPECT_NE(e.reason().find("No such file or directory"), std::string::npos) << e.reason();
  }
  EXPECT_TRUE(dir.entries().empty());
}

// The write itself fails half-way (the file size limit is hit, as a full disk would): the old
// file must survive whole and the partial temporary file must be gone.
TEST(AtomicWrite, FailureWhileWritingKeepsThePreviousFile) {
  TempDir dir;
  const fs::path target = dir / "design.kelm";
  writeText(target, "the previous project");

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, passing the size limit makes the write fail with an error instead of
  // ending the process; 4096 bytes is far below the 100000 written.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  bool threw = false;
  try {
    writeFileAtomic(target, std::string(100000, 'n'));
  } catch (const FileWriteError& e) {
    threw = true;
    EXPECT_NE(e.reason().find("too large"), std::string::npos) << e.reason();
  }
  // The limit and the handler are restored before any check, so the remaining checks and later
  // tests run without the cap.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_TRUE(threw);
  EXPECT_EQ(readText(target), "the previous project");
  EXPECT_EQ(dir.entries(), Entries{"design.kelm"});
}

TEST(AtomicWrite, UnwritableDirectoryFailsAndKeepsThePreviousFile) {
  // Root ignores permission bits, so the write would not fail.
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not bind root";
  TempDir dir;
  const fs::path target = dir / "design.kelm";
  writeText(target, "old");
  // Read and execute only: the existing file can still be read, but nothing new can be created in
  // the directory. Full permissions are restored before the checks.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);

  EXPECT_THROW(writeFileAtomic(target, "new"), FileWriteError);
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(readText(target), "old");
  EXPECT_EQ(dir.entries(), Entries{"design.kelm"});
}

TEST(AtomicWrite, ReadOnlyFileIsNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not bind root";
  TempDir dir;
  const fs::path target = dir / "design.kelm";
  writeText(target, "old");
  // Only the file is read-only; the directory stays writable, yet the write must still be refused.
  fs::permissions(target, fs::perms::owner_read);

  EXPECT_THROW(writeFileAtomic(target, "new"), FileWriteError);
  EXPECT_EQ(readText(target), "old");
}

TEST(AtomicWrite, ReplacedFileKeepsItsPermissions) {
  TempDir dir;
  const fs::path target = dir / "design.kelm";
  writeText(target, "old");
  // Mode 0640 must carry over to the replaced file.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  writeFileAtomic(target, "new");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(AtomicWrite, SymbolicLinkIsFollowedAndKept) {
  TempDir dir;
  fs::create_directory(dir / "real");
  writeText(dir / "real" / "design.kelm", "old");
  fs::create_symlink(dir / "real" / "design.kelm", dir / "link.kelm");

  // The contents go to the link's target, and the link itself stays a link rather than becoming a
  // regular file.
  writeFileAtomic(dir / "link.kelm", "new");
  EXPECT_TRUE(fs::is_symlink(dir / "link.kelm"));
  EXPECT_EQ(readText(dir / "real" / "design.kelm"), "new");
  EXPECT_EQ(dir.entries(), (Entries{"link.kelm", "real"}));
}

TEST(AtomicWrite, DanglingLinkCreatesItsTarget) {
  TempDir dir;
  // The relative target resolves against the link's directory, so the file created is
  // dir/later.kelm.
  fs::create_symlink("later.kelm", dir / "link.kelm");
  writeFileAtomic(dir / "link.kelm", "new");
  EXPECT_TRUE(fs::is_symlink(dir / "link.kelm"));
  EXPECT_EQ(readText(dir / "later.kelm"), "new");
}

TEST(AtomicWrite, LinkLoopFailsWithoutWriting) {
  TempDir dir;
  // a and b point at each other, so resolving the path fails and no file is created.
  fs::create_symlink("b", dir / "a");
  fs::create_symlink("a", dir / "b");
  EXPECT_THROW(writeFileAtomic(dir / "a", "new"), FileWriteError);
  EXPECT_EQ(dir.entries(), (Entries{"a", "b"}));
}

TEST(BoundedRead, ReadsUpToTheLimitAndRefusesBeyond) {
  TempDir dir;
  writeText(dir / "exact", std::string(1024, 'a'));
  writeText(dir / "over", std::string(1025, 'a'));

  // Exactly the limit is accepted; one byte more throws, and the reason states the limit in
  // byteSizeText's form (1024 gives "1 KiB").
  EXPECT_EQ(readFileLimited(dir / "exact", 1024).size(), 1024u);
  try {
    readFileLimited(dir / "over", 1024);
    FAIL() << "expected FileTooLargeError";
  } catch (const FileTooLargeError& e) {
    EXPECT_EQ(e.limitBytes(), 1024u);
    EXPECT_EQ(e.reason(), "the file is larger than 1 KiB");
  }
}

TEST(BoundedRead, OnlyRegularFilesAreReadAndNothingWaits) {
  // /dev/zero never ends, and a FIFO without a writer would block the open forever.
  TempDir dir;
  // Mode 0600, with no process holding the write end.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  const std::pair<fs::path, std::string> cases[] = {
      {"/dev/zero", "it is a character device, not a regular file"},
      {dir / "fifo", "it is a FIFO (named pipe), not a regular file"},
  };
  for (const auto& [path, reason] : cases) {
    try {
      readFileLimited(path, 100000);
      FAIL() << "expected FileReadError for " << path;
    } catch (const FileReadError& e) {
      EXPECT_EQ(e.reason(), reason);
    }
  }
}

TEST(AtomicWrite, DevicesAndFifosAreRefusedNotReplaced) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // A link to it is followed to the FIFO. (Real devices are not written to here: as root, a
  // regression would replace /dev/null for the whole machine.)
  fs::create_symlink("fifo", dir / "link");
  // The FIFO and a link that resolves to it must be refused with the same reason, and neither may
  // be replaced.
  for (const fs::path& path : {dir / "fifo", dir / "link"}) {
    try {
      writeFileAtomic(path, "new");
      FAIL() << "expected FileWriteError for " << path;
    } catch (const FileWriteError& e) {
      EXPECT_EQ(e.reason(), "it is a FIFO (named pipe), not a regular file");
    }
  }
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  EXPECT_EQ(dir.entries(), (Entries{"fifo", "link"}));
}

TEST(BoundedRead, MissingFileAndDirectoryAreReadErrors) {
  TempDir dir;
  // A missing file reports the system's text, while a directory gets its own wording.
  try {
    readFileLimited(dir / "absent.kelm", 100);
    FAIL() << "expected FileReadError";
  } catch (const FileReadError& e) {
    EXPECT_EQ(e.reason(), "No such file or directory");
  }
  try {
    readFileLimited(dir.path(), 100);
    FAIL() << "expected FileReadError";
  } catch (const FileReadError& e) {
    EXPECT_EQ(e.reason(), "it is a directory");
  }
}

TEST(ByteSizeText, NamesWholeUnits) {
  // A unit is used only for an exact whole count: 1536 is 1.5 KiB and stays in bytes, as does 16
  // MiB plus one byte. A count of 1 takes the singular "byte".
  const std::pair<std::uint64_t, std::string> cases[] = {
      {0, "0 bytes"},
      {1, "1 byte"},
      {1000, "1000 bytes"},
      {1024, "1 KiB"},
      {1536, "1536 bytes"},
      {16 * 1024 * 1024, "16 MiB"},
      {16 * 1024 * 1024 + 1, "16777217 bytes"},
  };
  for (const auto& [bytes, text] : cases)
    EXPECT_EQ(byteSizeText(bytes), text) << bytes;
}

}  // namespace
}  // namespace kelm
