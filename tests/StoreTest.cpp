/*
 * Checks the key-value stores and the choice of data folder. The file store tests work on real
 * files: a test puts bytes in a temporary folder, opens a store on them, changes values, then
 * compares the raw file, the folder's names and the collected log lines. Loading happens when the
 * store is opened, so files must be in place before Open. Between them the tests fix the file
 * format, the replacement of the file through a temporary one, and the treatment of unreadable
 * files, which are moved aside or left untouched but not overwritten.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Store.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace gloop {
namespace {

// Binary mode keeps each byte as it is on disk. A file that cannot be opened gives an empty
// string, just as an empty file does.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces earlier content. The stream closes on return, so a store opened next sees all the
// bytes. The parent folder must already exist, because ofstream does not create it.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Sorted because directory_iterator promises no order. Subfolders are listed by name but not
// entered.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// GoogleTest makes a new fixture object for each test, so each starts with its own folder and an
// empty log.
class FileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, not a pointer to a literal, because mkdtemp replaces the six X's in place.
    char tmpl[] = "/tmp/gloop-store-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    dir_ = root_ / "data";  // not there yet: the store must create it
  }
  void TearDown() override {
    // The error_code overload keeps a failed clean-up from throwing. Removing root_ rather than
    // dir_ still clears the temporary folder when a test has pointed dir_ elsewhere.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  FileStore Open() {
    // The callback captures this fixture, so the store must not outlive it. Stores opened in the
    // same test add to the same log_, which is why tests that loop clear it.
    return FileStore(dir_.string(), [this](const std::string& line) { log_.push_back(line); });
  }
  fs::path File() const { return dir_ / "store.txt"; }
  // Must match the temporary name the store itself builds, including the process id; the checks
  // that no such file is left behind depend on it.
  std::string TempName() const { return "store.txt.tmp-" + std::to_string(getpid()); }

  fs::path root_, dir_;
  std::vector<std::string> log_;
};

TEST(MemoryStoreTest, HoldsValuesUnderKeys) {
  MemoryStore s;
  EXPECT_FALSE(s.HasKey("best"));
  // The fallback -5 is never stored here, so getting it back can only mean that the key is
  // missing.
  EXPECT_EQ(s.GetInt("best", -5), -5);
  s.SetInt("best", 12);
  s.SetInt("a", INT32_MIN);
  s.SetInt("best", 13);
  EXPECT_TRUE(s.HasKey("best"));
  EXPECT_EQ(s.GetInt("best", -5), 13);
  EXPECT_EQ(s.All(), (std::map<std::string, int32_t>{{"a", INT32_MIN}, {"best", 13}}));
}

TEST_F(FileStoreTest, AwkwardKeysAndExtremeValuesSurviveReopening) {
  // The keys hold the characters the format uses itself: the separator, the escape sign and line
  // breaks. A real line break and a backslash followed by the letter n are separate keys and must
  // not merge after escaping. The s suffix keeps the text after the NUL, which a plain literal
  // would lose.
  const std::map<std::string, int32_t> want = {
      {"", 1},          {"a=b", -1},  {"x\ny", INT32_MIN},  {"cr\rhere", INT32_MAX},
      {"\\", 0},        {"end\\", 7}, {"\\=", -7},          {"=", 100},
      {"nul\0in"s, 42}, {"\\n", 3},   {"best", 2147483647}, {"coins", -2147483647},
  };
  {
    FileStore s = Open();
    EXPECT_TRUE(fs::is_directory(dir_));
    for (const auto& [k, v] : want) s.SetInt(k, v);
    EXPECT_TRUE(s.lastWriteOk());
    EXPECT_EQ(s.All(), want);
    EXPECT_EQ(s.path(), File().string());
  }
  FileStore again = Open();
  EXPECT_EQ(again.All(), want);
  EXPECT_EQ(again.GetInt("x\ny"), INT32_MIN);
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty log.
  EXPECT_TRUE(log_.empty()) << log_.front();
  // One line per key, no raw NUL or stray line breaks in the file.
  std::string text = ReadBytes(File());
  EXPECT_EQ(text.find('\0'), std::string::npos);
  // Twelve keys and the header make 13 line ends; a key's own line break written raw would add
  // another.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(want.size() + 1));
}

TEST_F(FileStoreTest, FileIsHeaderThenSortedEscapedLines) {
  FileStore s = Open();
  s.SetInt("b", 2);
  s.SetInt("a=b", -7);
  s.SetInt("x\\\ny", 0);
  // Lines are ordered by key, not by when they were set. In the last key the backslash is doubled
  // and the line break becomes a backslash and an n, so three backslashes stand in a row on disk.
  EXPECT_EQ(ReadBytes(File()), "gloop-store 1\na\\=b=-7\nb=2\nx\\\\\\ny=0\n");
}

TEST_F(FileStoreTest, HandWrittenFilesThatAreFineLoadQuietly) {
  struct Case {
    const char* name;
    std::string bytes;
    std::map<std::string, int32_t> want;
  };
  // Loading is looser than saving: any key order, a missing last line end, leading zeros (007 is
  // 7) and -0 are all accepted.
  const std::vector<Case> cases = {
      {"header only, no newline", "gloop-store 1", {}},
      {"unsorted, last line unterminated", "gloop-store 1\nz=1\na=-0\nm=007", {{"a", 0}, {"m", 7}, {"z", 1}}},
      {"empty key and escaped CR key", "gloop-store 1\n=5\n\\r=-3\n", {{"", 5}, {"\r", -3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(dir_);
    WriteBytes(File(), c.bytes);
    log_.clear();
    FileStore s = Open();
    EXPECT_EQ(s.All(), c.want);
    EXPECT_TRUE(log_.empty());
    // No .bad- copy may appear, since these files count as readable.
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"store.txt"});
  }
}

TEST_F(FileStoreTest, ReplaceLeavesNoTemporaryFileEvenOverAStaleOne) {
  fs::create_directories(dir_);
  // A crash from an earlier run with the same pid left a longer half-written file behind.
  WriteBytes(dir_ / TempName(), std::string(5000, 'Z'));
  FileStore s = Open();
  s.SetInt("best", 9);
  s.SetInt("coins", 30);
  EXPECT_TRUE(s.lastWriteOk());
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"store.txt"});
  // Had the save written over the start of the stale file without emptying it, the rest of the
  // 5000 Z's would follow these lines.
  EXPECT_EQ(ReadBytes(File()), "gloop-store 1\nbest=9\ncoins=30\n");
}

TEST_F(FileStoreTest, UnchangedValueIsNotWrittenAgain) {
  FileStore s = Open();
  s.SetInt("best", 9);
  // Deleting the file behind the store's back makes a write visible: setting 9 again must not
  // bring it back, while setting 10 must.
  fs::remove(File());
  s.SetInt("best", 9);
  EXPECT_FALSE(fs::exists(File()));
  s.SetInt("best", 10);
  EXPECT_EQ(ReadBytes(File()), "gloop-store 1\nbest=10\n");
}

TEST_F(FileStoreTest, FailedWriteKeepsValueInMemoryAndSaysSo) {
  FileStore s = Open();
  s.SetInt("coins", 1);
  // A non-empty directory where the file should be: rename over it fails, even for root.
  fs::remove(File());
  fs::create_directories(File() / "blocker");
  s.SetInt("coins", 5);
  EXPECT_FALSE(s.lastWriteOk());
  EXPECT_EQ(s.GetInt("coins"), 5);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("rename"), std::string::npos) << log_[0];
  EXPECT_NE(log_[0].find("Is a directory"), std::string::npos) << log_[0];
  // A failed rename must also clean up the temporary file already written.
  EXPECT_FALSE(fs::exists(dir_ / TempName()));

  // Once the way is clear the next change saves everything, including the kept value.
  fs::remove_all(File());
  s.SetInt("best", 3);
  EXPECT_TRUE(s.lastWriteOk());
  // A save writes the whole map, so changing best also carries out coins=5, which the failed save
  // had left in memory only.
  EXPECT_EQ(ReadBytes(File()), "gloop-store 1\nbest=3\ncoins=5\n");
}

TEST_F(FileStoreTest, FolderThatCannotBeCreatedIsLoggedNotThrown) {
  // Linux does not let even root create folders in /proc, so this fails whoever runs the test.
  dir_ = "/proc/gloop-no-such-folder";
  FileStore s = Open();
  s.SetInt("best", 4);
  EXPECT_EQ(s.GetInt("best"), 4);
  EXPECT_FALSE(s.lastWriteOk());
  EXPECT_EQ(log_.size(), 2u);  // the folder, then the failed save
}

TEST_F(FileStoreTest, BadFileIsMovedAsideIntactAndStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // One bad line rejects the whole file, even when its other lines are fine: the duplicate key and
  // blank line cases also hold valid entries, yet the store must start empty. The two size cases
  // lie just one step outside the int32_t range.
  const std::vector<Case> cases = {
      {"garbage", "\x7f\x45LF binary junk\n\xff\xfe"},
      {"empty file", ""},
      {"wrong header", "gloop-store 2\nbest=1\n"},
      {"no header", "best=1\n"},
      {"value not a number", "gloop-store 1\nbest=12x\n"},
      {"empty value", "gloop-store 1\nbest=\n"},
      {"plus sign", "gloop-store 1\nbest=+1\n"},
      {"value too big", "gloop-store 1\nbest=2147483648\n"},
      {"value too small", "gloop-store 1\nbest=-2147483649\n"},
      {"huge value", "gloop-store 1\nbest=99999999999999999999999\n"},
      {"duplicate key", "gloop-store 1\nbest=1\ncoins=2\nbest=3\n"},
      {"line without =", "gloop-store 1\nbest\n"},
      {"blank line", "gloop-store 1\nbest=1\n\ncoins=2\n"},
      {"unknown escape", "gloop-store 1\nbe\\qst=1\n"},
      {"dangling backslash", "gloop-store 1\nbest\\"},
      {"windows line ends", "gloop-store 1\r\nbest=1\r\n"},
      {"embedded NUL", "gloop-store 1\nbe\0st=1\n"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Without an empty folder for each case, the copy left by the case before would hold the name
    // bad-1 and this one would get a higher number.
    fs::remove_all(dir_, ec);
    fs::create_directories(dir_);
    WriteBytes(File(), c.bytes);
    log_.clear();

    FileStore s = Open();
    EXPECT_TRUE(s.All().empty());
    const fs::path aside = dir_ / "store.txt.bad-1";
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("could not read " + File().string()), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find("moved aside to " + aside.string()), std::string::npos) << log_[0];
    EXPECT_EQ(ReadBytes(aside), c.bytes);
    EXPECT_FALSE(fs::exists(File()));

    // The store works normally afterwards and leaves the old copy alone.
    s.SetInt("best", 8);
    EXPECT_TRUE(s.lastWriteOk());
    EXPECT_EQ(ReadBytes(File()), "gloop-store 1\nbest=8\n");
    EXPECT_EQ(ReadBytes(aside), c.bytes);
  }
}

TEST_F(FileStoreTest, SecondBadFileTakesTheNextFreeName) {
  fs::create_directories(dir_);
  WriteBytes(File(), "first junk");
  { FileStore s = Open(); }
  WriteBytes(File(), "second junk");
  FileStore s = Open();
  // Both opens logged into the same log_, so the second move is entry 1.
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_NE(log_[1].find("store.txt.bad-2"), std::string::npos) << log_[1];
  EXPECT_EQ(ReadBytes(dir_ / "store.txt.bad-1"), "first junk");
  EXPECT_EQ(ReadBytes(dir_ / "store.txt.bad-2"), "second junk");
}

TEST_F(FileStoreTest, StoreFolderThatIsADirectoryIsMovedAsideToo) {
  fs::create_directories(File() / "inner");
  FileStore s = Open();
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("Is a directory"), std::string::npos) << log_[0];
  // The folder is moved with its contents, which frees the name store.txt for the save below.
  EXPECT_TRUE(fs::is_directory(dir_ / "store.txt.bad-1" / "inner"));
  s.SetInt("best", 1);
  EXPECT_TRUE(s.lastWriteOk());
}

TEST_F(FileStoreTest, BadFileThatCannotBeMovedIsNeverOverwritten) {
  fs::create_directories(dir_);
  const std::string junk = "gloop-store 1\nbest=oops\n";
  WriteBytes(File(), junk);
  // Takes every name the store may move a bad file to, so it has nowhere to put this one.
  for (int n = 1; n <= FileStore::kMaxBadCopies; ++n) {
    WriteBytes(dir_ / ("store.txt.bad-" + std::to_string(n)), "older");
  }
  FileStore s = Open();
  EXPECT_TRUE(s.All().empty());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("read-only"), std::string::npos) << log_[0];

  s.SetInt("best", 6);
  EXPECT_EQ(s.GetInt("best"), 6);
  // With the bad file still in place, changes live in memory only and each save reports failure;
  // neither the file nor the older copies may be touched.
  EXPECT_FALSE(s.lastWriteOk());
  EXPECT_EQ(ReadBytes(File()), junk);
  EXPECT_FALSE(fs::exists(dir_ / TempName()));
  EXPECT_EQ(ReadBytes(dir_ / "store.txt.bad-1"), "older");
}

TEST(ResolveDataDirTest, CommandLineThenEnvironmentThenFallback) {
  const char* saved = std::getenv("GLOOP_DATA_DIR");
  // Copied because the setenv calls below may invalidate the pointer from getenv. After that,
  // saved is only tested for null.
  const std::string savedValue = saved ? saved : "";
  struct Case {
    const char* cmd;
    const char* env;  // nullptr: unset
    const char* want;
  };
  // An empty command line or an empty variable counts as not given, so the choice passes to the
  // next source.
  const Case cases[] = {
      {"/cmd", "/env", "/cmd"},   {"", "/env", "/env"},      {"", "", "/fallback"},
      {"", nullptr, "/fallback"}, {"/cmd", nullptr, "/cmd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cmd) + " | " + (c.env ? c.env : "(unset)"));
    if (c.env) {
      setenv("GLOOP_DATA_DIR", c.env, 1);
    } else {
      unsetenv("GLOOP_DATA_DIR");
    }
    EXPECT_EQ(ResolveDataDir(c.cmd, "/fallback"), c.want);
  }
  // The environment belongs to the whole process, so it is put back for the tests that follow,
  // with unset kept distinct from empty.
  if (saved) {
    setenv("GLOOP_DATA_DIR", savedValue.c_str(), 1);
  } else {
    unsetenv("GLOOP_DATA_DIR");
  }
}

}  // namespace
}  // namespace gloop
