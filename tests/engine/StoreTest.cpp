/*
 * Checks saved integers from their text format up to the store on disk: what the text looks like,
 * which keys and files are refused, and what a store does with damaged, unreadable or shared
 * files. The file tests plant bytes in a throwaway folder, open a store on it, and compare the
 * values, the log lines and the names left behind. A change is in memory at once but reaches the
 * disk from a writer thread, so tests wait with Flush() or on the commit count before reading a
 * file they expect changed. A store holds its folder while it lives, so a test that reopens one
 * lets the earlier one go first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/State.h"
#include "platform/Store.h"
#include "platform/StoreFormat.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace gloop {
namespace {

// Binary mode keeps line ends as they are, since the tests compare byte for byte. A file that
// cannot be opened reads as an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The folder must be there already, as a stream creates only the file. The stream closes on
// return, so a store opened next sees all the bytes.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The files of a folder, but for the lock file every open store keeps there.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != "store.lock") names.push_back(e.path().filename().string());
  // A folder is listed in no fixed order, so the names are sorted to compare with a written-out
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Keys the store takes, and keys it refuses, with a word of the reason it gives.
const std::vector<std::string> kGoodKeys = {
    "HS", "Color", "a b", "x\\y", "caf\xc3\xa9", "\xe6\x97\xa5", "\xf0\x9f\x98\x80", "~"};
// The byte in a UTF-8 reason counts from 0 and points at the start of the bad sequence: in
// "ab\xc0\xaf" the first two bytes are fine, so it is 2. U+0085 is valid UTF-8 and is refused as a
// control character. The s suffix keeps the bytes after an embedded NUL, which a plain literal
// would lose on its way into a string.
const std::vector<std::pair<std::string, std::string>> kBadKeys = {
    {"", "empty"},
    {"a=b", "'='"},
    {"x\ny", "line break"},
    {"tab\there", "U+0009"},
    {"nul\0in"s, "U+0000"},
    {"del\x7f", "U+007F"},
    {"c1\xc2\x85", "U+0085"},
    {"\xff", "UTF-8 at byte 0"},
    {"ab\xc0\xaf", "UTF-8 at byte 2"},   // overlong '/'
    {"\xed\xa0\x80", "UTF-8"},           // a surrogate
    {"\xf4\x90\x80\x80", "UTF-8"},       // above U+10FFFF
    {"cut\xe6\x97", "UTF-8 at byte 3"},  // a character cut short
};

TEST(StoreFormatTest, KeysArePrintableUtf8WithoutEquals) {
  for (const auto& k : kGoodKeys) EXPECT_EQ(StoreKeyProblem(k), std::nullopt) << StateWriter::Quote(k);
  for (const auto& [k, word] : kBadKeys) {
    SCOPED_TRACE(StateWriter::Quote(k));
    auto why = StoreKeyProblem(k);
    ASSERT_TRUE(why.has_value());
    EXPECT_TRUE(Has(*why, word)) << *why;
    // One bad key among good ones makes the whole encoding throw, so a store has to refuse such a
    // key before it holds it.
    EXPECT_THROW(EncodeStore({{"ok", 1}, {k, 2}}), std::invalid_argument);
  }
}

TEST(StoreFormatTest, TextIsHeaderSortedLinesAndACheckedEndLine) {
  EXPECT_EQ(Crc32("123456789"), 0xcbf43926u);  // the standard check value
  // The sum covers the header and the value lines but not the end line that carries it. Keys sort
  // by their bytes, and the entries are handed over in another order below to show it.
  const std::string body = "gloop-store 2\nb=2\ncaf\xc3\xa9=-7\nx y=-2147483648\n";
  // Eight hex digits and the terminating zero.
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", Crc32(body));
  const std::string text = EncodeStore({{"x y", INT32_MIN}, {"b", 2}, {"caf\xc3\xa9", -7}});
  EXPECT_EQ(text, body + "end 3 " + crc + "\n");
  StoreDecoded d = DecodeStore(text);
  EXPECT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.version, 2);
  EXPECT_EQ(d.entries, (StoreEntries{{"x y", INT32_MIN}, {"b", 2}, {"caf\xc3\xa9", -7}}));
  EXPECT_EQ(DecodeStore(EncodeStore({})).entries, StoreEntries{});
}

TEST(StoreFormatTest, AnEditorsByteOrderMarkAndLineEndsAreReadWhileTheSumHolds) {
  const StoreEntries entries = {{"Gems", 103}, {"HS", 12}};
  const std::string text = EncodeStore(entries);
  auto crlf = [](std::string t) {
    // The step of 2 passes both the inserted '\r' and the '\n' it pushed one place on. A step of 1
    // would find the same '\n' again and never end.
    for (size_t at = 0; (at = t.find('\n', at)) != std::string::npos; at += 2) t.insert(at, 1, '\r');
    return t;
  };
  std::string flipped = text;
  // 103 becomes 903, still a well-formed value, so nothing but the sum can tell that it changed.
  flipped[text.find("103")] = '9';  // the content changed as well: the sum must still catch it
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;  // empty: it loads
  };
  // A refusal names what was taken away before the check, so that a reader of the log knows the
  // bytes were not judged as they lie in the file. The last case passes the limit by exactly the
  // length of the good text.
  const std::vector<Case> cases = {
      {"byte order mark", "\xef\xbb\xbf" + text, ""},
      {"Windows line ends", crlf(text), ""},
      {"both", "\xef\xbb\xbf" + crlf(text), ""},
      {"Windows line ends and a changed value", crlf(flipped), "check sum does not match the content (with Windows line ends taken away)"},
      {"byte order mark on something else", "\xef\xbb\xbfhello\n", "missing 'gloop-store' header (with a byte order mark taken away)"},
      {"larger than the limit", text + std::string(kMaxStoreBytes, 'x'), "larger than 4 MiB"},
  };
  for (const Case& c : cases) {
    const StoreDecoded d = DecodeStore(c.bytes);
    if (c.says.empty()) {
      EXPECT_TRUE(d.ok()) << c.what << ": " << d.error;
      EXPECT_EQ(d.entries, entries) << c.what;
    } else {
      EXPECT_TRUE(Has(d.error, c.says)) << c.what << ": " << d.error;
      // A text that fails gives no values at all, not the ones read before the failure.
      EXPECT_TRUE(d.entries.empty()) << c.what;
    }
  }
}

TEST(StoreFormatTest, EncodedSizeIsKnownAheadOfTheText) {
  // The values try a sign, the ten digits of the largest number and a lone zero, and the accented
  // key takes two bytes for one character: the size counts bytes.
  const StoreEntries entries = {{"a", -5}, {"caf\xc3\xa9", 2147483647}, {"tut", 0}};
  size_t lines = 0;
  for (const auto& [key, value] : entries) lines += EncodedEntryBytes(key, value);
  // The entry count is passed as well as the bytes of the lines, because the end line spells the
  // count out and grows with its digits.
  EXPECT_EQ(EncodedStoreBytes(lines, entries.size()), EncodeStore(entries).size());
  EXPECT_EQ(EncodedStoreBytes(0, 0), EncodeStore({}).size());
}

TEST(StoreFormatTest, MalformedVersion2TextsAreRefusedEvenWithAGoodSum) {
  // Each body gets a correct end line: only the strict reading of what it holds can refuse it.
  auto sealed = [](const std::string& body, size_t count) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(body));
    return body + "end " + std::to_string(count) + " " + crc + "\n";
  };
  const std::string good = "gloop-store 2\na=1\n";
  char crc[9];
  // The same sum in capitals. The case differs from a good text only while this sum has a letter
  // in it, so check that when changing the body.
  std::snprintf(crc, sizeof crc, "%08X", Crc32(good));
  struct Case {
    const char* name;
    std::string text;
  };
  // In the leading zero case the replaced character lies 4 past the body, just behind "end ", so
  // "end 1" turns into "end 01". The number 2147483648 is one more than an int32_t can hold.
  const std::vector<Case> cases = {
      {"count too high", sealed(good, 2)},
      {"count with a leading zero", sealed(good, 1).replace(good.size() + 4, 1, "01")},
      {"upper-case sum", good + "end 1 " + crc + "\n"},
      {"line without '='", sealed("gloop-store 2\na=1\nb\n", 2)},
      {"duplicate key", sealed("gloop-store 2\na=1\na=2\n", 2)},
      {"control character in a key", sealed("gloop-store 2\na\tb=1\n", 1)},
      {"value not a number", sealed("gloop-store 2\na=1x\n", 1)},
      {"value out of range", sealed("gloop-store 2\na=2147483648\n", 1)},
      {"text after the end line", sealed(good, 1) + "b=2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreDecoded d = DecodeStore(c.text);
    EXPECT_FALSE(d.ok());
    EXPECT_TRUE(d.entries.empty());
  }
}

// Gives each test its own root folder and gathers what its stores log. A failed save logs from the
// store's writer thread, so tests look at log_ after a load or after Flush() has returned, not
// while a save may be running.
class FileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp puts the real name over the X's in place.
    char tmpl[] = "/tmp/gloop-store-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    dir_ = root_ / "data";  // not there yet: the store must create it
  }
  void TearDown() override {
    std::error_code ec;
    // A test may have taken all rights from the store file. The error code forms are used because
    // the file is often absent by now, and clean-up must not throw.
    fs::permissions(File(), fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }
  FileStore Open() {
    // The store is built straight in the caller's variable, with no copy or move. Its log function
    // holds this fixture, so the store must not outlive the test.
    return FileStore(dir_.string(), [this](const std::string& line) { log_.push_back(line); });
  }
  // A fresh folder holding exactly these files.
  void Fill(const std::map<std::string, std::string>& files) {
    std::error_code ec;
    // The lock file goes too, so loops that call this let the store of the round before go out of
    // scope first.
    fs::remove_all(dir_, ec);
    fs::create_directories(dir_);
    for (const auto& [name, bytes] : files) WriteBytes(dir_ / name, bytes);
    // Counts of log lines after this are those of the next store alone.
    log_.clear();
  }
  fs::path File() const { return dir_ / "store.txt"; }
  fs::path Backup() const { return dir_ / "store.bak"; }
  std::string Log() const {
    std::string all;
    for (const auto& l : log_) all += l + "\n";
    return all;
  }

  // Tests may point dir_ elsewhere, but only root_ is removed at the end, so other folders a test
  // makes should lie beneath it.
  fs::path root_, dir_;
  std::vector<std::string> log_;
};

TEST(MemoryStoreTest, HoldsValuesUnderKeysAndRefusesKeysThatCannotBeSaved) {
  MemoryStore s;
  EXPECT_FALSE(s.HasKey("best"));
  EXPECT_EQ(s.GetInt("best", -5), -5);
  EXPECT_TRUE(s.SetInt("best", 12));
  s.SetInt("a", INT32_MIN);
  s.SetInt("best", 13);
  EXPECT_TRUE(s.HasKey("best"));
  EXPECT_EQ(s.GetInt("best", -5), 13);
  for (const auto& [k, word] : kBadKeys) EXPECT_FALSE(s.SetInt(k, 1)) << StateWriter::Quote(k);
  // The refused keys left no trace, and the second value for "best" replaced the first.
  EXPECT_EQ(s.All(), (std::map<std::string, int32_t>{{"a", INT32_MIN}, {"best", 13}}));
  EXPECT_TRUE(s.Flush());
}

TEST(MemoryStoreTest, RefusesWhatWouldMakeTheSavedTextTooLongToLoad) {
  MemoryStore s;
  s.SetInt("best", 1);
  // One key of half the limit fits along with its "1=1" and the header. A second would bring the
  // two keys alone to the full limit, with nothing left for the header, the values and the end
  // line.
  const std::string big(kMaxStoreBytes / 2, 'k');
  EXPECT_TRUE(s.SetInt(big + "1", 1));
  // SetProblem gives the reason without storing anything, and SetInt refuses for the same case.
  ASSERT_TRUE(s.SetProblem(big + "2", 1));
  EXPECT_TRUE(Has(*s.SetProblem(big + "2", 1), "larger than 4 MiB")) << *s.SetProblem(big + "2", 1);
  EXPECT_FALSE(s.SetInt(big + "2", 1));
  EXPECT_FALSE(s.HasKey(big + "2"));
  // Changing a value already held still works near the limit, and what is stored always loads.
  EXPECT_TRUE(s.SetInt(big + "1", -2000000000));
  EXPECT_TRUE(s.SetInt("best", 2));
  EXPECT_LE(EncodeStore(s.All()).size(), kMaxStoreBytes);
}

TEST_F(FileStoreTest, ValuesSurviveReopeningAndEachSaveKeepsThePreviousFile) {
  std::map<std::string, int32_t> want;
  // Values alternate between the two ends of the range: the first key gets INT32_MAX, the second
  // INT32_MIN + 1, the third INT32_MAX - 2, so a lost sign or digit shows, and so do swapped keys.
  for (size_t i = 0; i < kGoodKeys.size(); ++i) want[kGoodKeys[i]] = i % 2 ? INT32_MIN + int(i) : INT32_MAX - int(i);
  std::string before;
  {
    FileStore s = Open();
    EXPECT_TRUE(fs::is_directory(dir_));
    EXPECT_TRUE(s.SetInt("best", 1));
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(ReadBytes(File()), EncodeStore({{"best", 1}}));
    EXPECT_FALSE(fs::exists(Backup()));  // nothing good was there before

    for (const auto& [k, v] : want) s.SetInt(k, v);
    for (const auto& [k, word] : kBadKeys) EXPECT_FALSE(s.SetInt(k, 5)) << StateWriter::Quote(k);
    EXPECT_EQ(s.GetInt("a b"), want["a b"]);  // in memory at once
    EXPECT_TRUE(s.Flush());
    // The changes above may have gone out in one commit or in several, so the text is taken here,
    // after the drain, as the known state before the next single change.
    before = ReadBytes(File());
    // One change after a drain is one commit: the file before it becomes the copy.
    s.SetInt("best", 2);
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(s.path(), File().string());
  }
  // "best" is not among the good keys, so it is added here as each check needs it: 2 for the
  // current file, 1 for the copy of the commit before, then 2 again for what reopening must give.
  want["best"] = 2;
  EXPECT_EQ(ReadBytes(File()), EncodeStore(want));
  want["best"] = 1;
  EXPECT_EQ(ReadBytes(Backup()), before);
  EXPECT_EQ(before, EncodeStore(want));
  want["best"] = 2;
  FileStore again = Open();
  EXPECT_EQ(again.All(), want);
  EXPECT_TRUE(log_.empty()) << Log();
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"store.bak", "store.txt"}));
}

TEST_F(FileStoreTest, EveryCutAndEveryFlippedBitIsFoundAndTheLastGoodCopyLoaded) {
  const StoreEntries oldValues = {{"HS", 41}, {"gems", 7}};
  const std::string good = EncodeStore(oldValues);
  const std::string newer = EncodeStore({{"HS", 42}, {"gems", -3}});
  std::vector<std::pair<std::string, std::string>> damaged;  // what, bytes
  // The cuts run from an empty file up to a text that lacks only its last line break.
  for (size_t n = 0; n < newer.size(); ++n) damaged.push_back({"cut to " + std::to_string(n), newer.substr(0, n)});
  // No single flipped bit can turn the header's '2' into '1', as those differ in two bits.
  // Otherwise the text would be read as the older format, which carries no sum.
  for (size_t i = 0; i < newer.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      std::string b = newer;
      b[i] = static_cast<char>(b[i] ^ (1 << bit));
      damaged.push_back({"byte " + std::to_string(i) + " bit " + std::to_string(bit), b});
    }
  for (const auto& [what, bytes] : damaged) {
    SCOPED_TRACE(what);
    Fill({{"store.txt", bytes}, {"store.bak", good}});
    FileStore s = Open();
    EXPECT_EQ(s.All(), oldValues);
    ASSERT_EQ(log_.size(), 1u) << Log();
    EXPECT_TRUE(Has(log_[0], "failed its check")) << log_[0];
    EXPECT_TRUE(Has(log_[0], "loaded the last good copy")) << log_[0];
    // The damaged bytes are kept as they were. The name is bad-1 each time because every round
    // starts with a fresh folder.
    EXPECT_EQ(ReadBytes(dir_ / "store.txt.bad-1"), bytes);
  }
}

TEST_F(FileStoreTest, OlderFormatLoadsAndTheNextSaveWritesTheNewOne) {
  struct Case {
    const char* name;
    std::string bytes;
    std::map<std::string, int32_t> want;
    bool saysDropped;
  };
  // The older format has no sum or end line and is read more loosely: keys in any order, -0 as 0,
  // 007 as 7. It wrote a backslash before special characters, so the file's x\\y is the key x\y,
  // which is still allowed and stays.
  const std::vector<Case> cases = {
      {"header only, no newline", "gloop-store 1", {}, false},
      {"unsorted, last line unterminated", "gloop-store 1\nz=1\na=-0\nm=007", {{"a", 0}, {"m", 7}, {"z", 1}}, false},
      {"the game's keys",
       "gloop-store 1\nColor=2\nHS=120\ngems=35\ntut=0\n",
       {{"Color", 2}, {"HS", 120}, {"gems", 35}, {"tut", 0}},
       false},
      // Escaped keys were taken once; none can be saved now, so they go, and the rest stays.
      {"keys no longer allowed",
       "gloop-store 1\n=5\n\\r=-3\na\\=b=1\nok=4\nx\\\\y=2\n",
       {{"ok", 4}, {"x\\y", 2}},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fill({{"store.txt", c.bytes}});
    FileStore s = Open();
    EXPECT_EQ(s.All(), c.want);
    // Three keys are dropped in the last case, yet one line tells of them all.
    EXPECT_EQ(log_.size(), c.saysDropped ? 1u : 0u) << Log();
    EXPECT_EQ(ReadBytes(File()), c.bytes);  // loading alone changes nothing

    s.SetInt("new", 1);
    ASSERT_TRUE(s.Flush());
    auto want = c.want;
    want["new"] = 1;
    EXPECT_EQ(ReadBytes(File()), EncodeStore(want));
    // A sound file in the older format counts as good, so the first save keeps it unchanged as the
    // copy.
    EXPECT_EQ(ReadBytes(Backup()), c.bytes);
  }
}

TEST_F(FileStoreTest, FilesThatFailTheirCheckAreMovedAsideIntact) {
  const std::string good = EncodeStore({{"HS", 9}});
  // Without a sum in the older format, it is the stray 'x' after the number that makes this file
  // fail.
  const std::string junk = "gloop-store 1\nbest=12x\n";
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::map<std::string, int32_t> want;
    std::vector<std::string> names;  // after loading
    std::string says;
  };
  // Each bad file takes the first free .bad- number for its own name, so a bad copy becomes
  // store.bak.bad-1 beside store.txt.bad-1. In the "both bad" case the copy fails for want of an
  // end line.
  const std::vector<Case> cases = {
      {"garbage, no copy", {{"store.txt", "\x7f\x45LF junk\n\xff"}}, {}, {"store.txt.bad-1"}, "no last good copy"},
      {"empty file, no copy", {{"store.txt", ""}}, {}, {"store.txt.bad-1"}, "starting from defaults"},
      {"bad old-format line, good copy",
       {{"store.txt", junk}, {"store.bak", good}},
       {{"HS", 9}},
       {"store.bak", "store.txt.bad-1"},
       "loaded the last good copy"},
      {"both bad",
       {{"store.txt", junk}, {"store.bak", "gloop-store 2\nHS=9\n"}},
       {},
       {"store.bak.bad-1", "store.txt.bad-1"},
       "failed its check too"},
      // A crash while a folder without links made the copy: only the copy is there.
      {"only the copy", {{"store.bak", good}}, {{"HS", 9}}, {"store.bak"}, "is missing; loaded the last good copy"},
      {"second bad file takes the next name",
       {{"store.txt", junk}, {"store.txt.bad-1", "older"}},
       {},
       {"store.txt.bad-1", "store.txt.bad-2"},
       "moved aside to " + (dir_ / "store.txt.bad-2").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(c.files);
    {
      FileStore s = Open();
      EXPECT_EQ(s.All(), c.want);
      // A load reports once, even when both files were bad.
      ASSERT_EQ(log_.size(), 1u) << Log();
      EXPECT_TRUE(Has(log_[0], c.says)) << log_[0];
      EXPECT_EQ(Names(dir_), c.names);
      if (c.files.count("store.txt")) {
        // The newest .bad- name holds the file as it was.
        const std::string aside = c.names.back() == "store.txt.bad-2" ? "store.txt.bad-2" : "store.txt.bad-1";
        EXPECT_EQ(ReadBytes(dir_ / aside), c.files.at("store.txt"));
      }

      // The store saves normally afterwards, and leaves what was moved aside alone.
      s.SetInt("best", 8);
      EXPECT_TRUE(s.Flush());
    }
    auto want = c.want;
    want["best"] = 8;
    FileStore again = Open();
    EXPECT_EQ(again.All(), want);
  }
}

TEST_F(FileStoreTest, BadFileThatCannotBeMovedIsNeverOverwritten) {
  fs::create_directories(dir_);
  const std::string junk = "gloop-store 1\nbest=oops\n";
  WriteBytes(File(), junk);
  // Every name a bad file could be moved to is taken, which leaves the store no way to save
  // without losing something.
  for (int n = 1; n <= FileStore::kMaxBadCopies; ++n) {
    WriteBytes(dir_ / ("store.txt.bad-" + std::to_string(n)), "older");
  }
  FileStore s = Open();
  EXPECT_TRUE(s.All().empty());
  EXPECT_TRUE(s.readOnly());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_TRUE(Has(log_[0], "read-only")) << log_[0];

  s.SetInt("best", 6);
  // A read-only store still works in memory for the session. Only Flush() tells that nothing
  // reaches the disk.
  EXPECT_EQ(s.GetInt("best"), 6);
  EXPECT_FALSE(s.Flush());
  EXPECT_EQ(ReadBytes(File()), junk);
  EXPECT_EQ(ReadBytes(dir_ / "store.txt.bad-1"), "older");
}

TEST_F(FileStoreTest, FileThatCannotBeReadIsLeftAloneAndNothingIsSaved) {
  const std::string good = EncodeStore({{"HS", 300}});
  struct Case {
    const char* name;
    bool run;
    std::function<void()> block;  // makes store.txt unreadable
    std::string says;
  };
  const std::vector<Case> cases = {
      // Owner permissions do not stop root, a directory stops everyone.
      {"no permission", geteuid() != 0, [&] { fs::permissions(File(), fs::perms::none); }, "Permission denied"},
      {"a directory in its place", true,
       [&] {
         fs::remove(File());
         fs::create_directories(File() / "inner");
       },
       "Is a directory"},
  };
  for (const auto& c : cases) {
    if (!c.run) continue;
    SCOPED_TRACE(c.name);
    Fill({{"store.txt", good}, {"store.bak", good}});
    c.block();
    // Taken after the file was blocked, so it holds what the store finds and must leave as it is.
    const auto before = Names(dir_);
    {
      FileStore s = Open();
      // The good copy is not loaded here, unlike for a damaged file: a file that cannot be read
      // may still be whole and newer than its copy.
      EXPECT_TRUE(s.All().empty());
      EXPECT_TRUE(s.readOnly());
      ASSERT_EQ(log_.size(), 1u) << Log();
      EXPECT_TRUE(Has(log_[0], c.says)) << log_[0];
      EXPECT_TRUE(Has(log_[0], "saving nothing")) << log_[0];
      s.SetInt("HS", 1);
      EXPECT_EQ(s.GetInt("HS"), 1);
      EXPECT_FALSE(s.Flush());  // nothing was saved, and the store says so
    }
    EXPECT_EQ(Names(dir_), before);
    EXPECT_EQ(ReadBytes(Backup()), good);
    // Once it can be read again, the progress is all there.
    std::error_code ec;
    fs::permissions(File(), fs::perms::owner_all, ec);
    // The directory case lost the real file when it was blocked, so it is written anew. The
    // permission case has its own file back already.
    if (fs::is_directory(File())) {
      fs::remove_all(File());
      WriteBytes(File(), good);
    }
    log_.clear();
    FileStore later = Open();
    EXPECT_EQ(later.GetInt("HS"), 300);
    EXPECT_TRUE(log_.empty()) << Log();
  }
}

TEST_F(FileStoreTest, ASecondStoreOnAHeldFolderReadsAndTouchesNothing) {
  const std::string good = EncodeStore({{"HS", 3}}), damaged = "gloop-store 2\nHS=4\n";
  Fill({{"store.bak", good}});
  // Held in an optional so that the test can end it and free the folder partway through. It opens
  // before the damaged file and the temporary one are written, so its own load does not tidy them
  // away.
  std::optional<FileStore> first(std::in_place, dir_.string(), nullptr);
  EXPECT_EQ(first->Keeping(), StoreKeeping::kept);
  // A damaged file and another process's temporary file, as the first one's folder may hold.
  WriteBytes(File(), damaged);
  WriteBytes(dir_ / "store.txt.tmp-0123456789abcdef", "in flight");
  const auto before = Names(dir_);
  log_.clear();
  {
    FileStore second = Open();
    EXPECT_TRUE(second.heldElsewhere());
    EXPECT_EQ(second.Keeping(), StoreKeeping::heldElsewhere);
    // The second store meets a damaged store.txt and falls back to the copy, but without moving
    // the bad file aside, which would change a folder it does not hold.
    EXPECT_EQ(second.GetInt("HS"), 3) << Log();  // the copy, read where it lies
    EXPECT_TRUE(Has(Log(), "open in another process")) << Log();
    second.SetInt("HS", 9);
    EXPECT_FALSE(second.Flush());
  }
  EXPECT_EQ(Names(dir_), before);
  EXPECT_EQ(ReadBytes(File()), damaged);
  // Once the first is gone, the next store holds the folder.
  first.reset();
  first.emplace(dir_.string(), nullptr);
  EXPECT_FALSE(first->heldElsewhere());
}

TEST_F(FileStoreTest, LeftoverTemporaryFilesOfAnyProcessGoAtLoad) {
  const std::string good = EncodeStore({{"HS", 3}});
  // The leftovers cover a plain temporary name, one for a copy, and one with this process's own
  // number, since a number can come round again. The player's own file must stay.
  Fill({{"store.txt", good},
        {"store.txt.tmp-1", "half"},
        {"store.txt.tmp-99999.bak", good},
        {"store.txt.tmp-" + std::to_string(getpid()), std::string(5000, 'Z')},
        {"notes.txt", "the player's own"}});
  FileStore s = Open();
  EXPECT_EQ(s.GetInt("HS"), 3);
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"notes.txt", "store.txt"}));
  ASSERT_EQ(log_.size(), 1u) << Log();
  EXPECT_TRUE(Has(log_[0], "removed 3 temporary files")) << log_[0];
  s.SetInt("HS", 4);
  EXPECT_TRUE(s.Flush());
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"notes.txt", "store.bak", "store.txt"}));
}

TEST_F(FileStoreTest, ChangesDuringACommitGoTogetherIntoTheNextWithTheNewestValues) {
  // Declared before the store, as are the other things its log function uses, so that they outlive
  // the writer thread that calls it.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> firstFailed;
  int lines = 0;
  FileStore s(dir_.string(), [&](const std::string& line) {
    log_.push_back(line);
    // The writer is held inside its first commit until the test has made its changes.
    if (++lines == 1) {
      firstFailed.set_value();
      released.wait();
    }
  });
  // A directory in the store file's place makes the first commit fail.
  const fs::path tmp = File();
  // The store has loaded by now, so the directory stops only the rename. It is left empty so that
  // a plain remove can clear it later.
  fs::create_directories(tmp);
  s.SetInt("HS", 1);
  firstFailed.get_future().wait();
  // All of this happens while the writer waits in the log function, so none of it can slip into
  // the first commit.
  for (int v = 2; v <= 100; ++v) s.SetInt("HS", v);
  s.SetInt("gems", 5);
  fs::remove(tmp);
  release.set_value();

  EXPECT_TRUE(s.Flush());
  // The failed commit counts too: one with HS=1 that failed, then one that carries the newest of
  // the 99 later HS values along with gems.
  EXPECT_EQ(s.commits(), 2u);
  EXPECT_EQ(ReadBytes(File()), EncodeStore({{"HS", 100}, {"gems", 5}}));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_TRUE(Has(log_[0], "rename over store file")) << log_[0];
}

// A purchase's gems and its colour are changed one after the other; held together, no commit
// can take the first without the second, even one that starts between them.
TEST_F(FileStoreTest, HeldChangesReachTheDiskInOneCommitOrNotAtAll) {
  std::promise<void> release, firstDone;
  std::shared_future<void> released = release.get_future().share();
  std::vector<std::map<std::string, int32_t>> seen;
  FileStore s = Open();
  // Called on the writer thread with the values of each commit. Blocking in the first one keeps
  // the writer busy until the hold below is in place.
  s.OnCommit([&](const std::map<std::string, int32_t>& values) {
    seen.push_back(values);
    if (seen.size() == 1) {
      firstDone.set_value();
      released.wait();
    }
  });
  s.SetInt("Gems", 100);
  firstDone.get_future().wait();  // the writer is busy, and free to take the next change at once

  // The hold must begin before the writer is let go, or it could take the 70 by itself as soon as
  // it was free.
  s.HoldChanges();
  s.SetInt("Gems", 70);
  release.set_value();
  while (s.commits() < 1) std::this_thread::yield();
  EXPECT_EQ(s.GetInt("Gems"), 70) << "held changes are in memory at once";
  s.SetInt("0u", 1);
  EXPECT_EQ(ReadBytes(File()), EncodeStore({{"Gems", 100}})) << "nothing held reached the disk";
  // Ends the hold and hands both changes over together.
  s.Apply();
  EXPECT_TRUE(s.Flush());

  EXPECT_EQ(s.commits(), 2u);
  EXPECT_EQ(ReadBytes(File()), EncodeStore({{"0u", 1}, {"Gems", 70}}));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], (std::map<std::string, int32_t>{{"0u", 1}, {"Gems", 70}}));

  // A store closed in the middle of a hold saves what it held.
  {
    // The name puts this folder beside dir_ and still under root_, so it is cleaned up with the
    // rest. Nothing but the store's own end can save the value here.
    FileStore other(dir_.string() + "-other", nullptr);
    other.HoldChanges();
    other.SetInt("Gems", 3);
  }
  EXPECT_EQ(ReadBytes(fs::path(dir_.string() + "-other") / "store.txt"), EncodeStore({{"Gems", 3}}));

  // A flush during a hold (the app leaving in the middle of a frame) saves what is held so far.
  s.HoldChanges();
  s.SetInt("HS", 9);
  EXPECT_TRUE(s.Flush());
  EXPECT_EQ(ReadBytes(File()), EncodeStore({{"0u", 1}, {"Gems", 70}, {"HS", 9}}));
  // Commits so far: Gems=100, then the pair, then HS through the flush. Nothing is left for the
  // hold to hand over, so the count stays at 3.
  s.Apply();
  EXPECT_TRUE(s.Flush());
  EXPECT_EQ(s.commits(), 3u) << "what the flush saved is not saved again";
}

TEST_F(FileStoreTest, FailedCommitSaysSoAndTheNextChangeSavesEverything) {
  FileStore s = Open();
  s.SetInt("coins", 1);
  ASSERT_TRUE(s.Flush());
  // A non-empty directory where the file should be: rename over it fails, even for root.
  fs::remove(File());
  fs::create_directories(File() / "blocker");
  s.SetInt("coins", 5);
  EXPECT_FALSE(s.Flush());
  EXPECT_FALSE(s.Flush());  // still behind: waiting again does not make it true
  EXPECT_EQ(s.GetInt("coins"), 5);
  EXPECT_TRUE(Has(Log(), "could not save " + File().string() + " (rename over store file: Is a directory)")) << Log();
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"store.txt"}));  // no temporary file left

  // Unchanged, yet the file is behind: the same value is saved again once the way is clear.
  fs::remove_all(File());
  s.SetInt("coins", 5);
  EXPECT_TRUE(s.Flush());
  EXPECT_EQ(ReadBytes(File()), EncodeStore({{"coins", 5}}));
}

TEST_F(FileStoreTest, FolderThatCannotBeCreatedIsLoggedNotThrown) {
  // Nobody can make a folder under /proc, not even root, so this fails for every user the tests
  // run as.
  dir_ = "/proc/gloop-no-such-folder";
  FileStore s = Open();
  s.SetInt("best", 4);
  EXPECT_EQ(s.GetInt("best"), 4);
  EXPECT_FALSE(s.Flush());
  EXPECT_EQ(log_.size(), 2u) << Log();  // the folder, then the failed save
}

TEST(StateWriterTest, QuotedKeysAreValidJsonWhateverTheirBytes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"HS", "\"HS\""},
      {"caf\xc3\xa9 \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xf0\x9f\x98\x80\""},
      {"q\"b\\", "\"q\\\"b\\\\\""},
      {"nl\n\x01", "\"nl\\n\\u0001\""},
      {"nul\0"s, "\"nul\\u0000\""},
      {"\xff", "\"\\u00ff\""},                       // not UTF-8: each byte on its own
      {"ab\xc0\xaf", "\"ab\\u00c0\\u00af\""},        // overlong
      {"cut\xe6\x97", "\"cut\\u00e6\\u0097\""},      // cut short
      {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""}  // a surrogate
  };
  for (const auto& [key, want] : cases) EXPECT_EQ(StateWriter::Quote(key), want);
}

TEST(ResolveDataDirTest, CommandLineThenEnvironmentThenFallback) {
  const char* saved = std::getenv("GLOOP_DATA_DIR");
  // Copied now, because the pointer from getenv may no longer hold once the variable is set again
  // below.
  const std::string savedValue = saved ? saved : "";
  struct Case {
    const char* cmd;
    const char* env;  // nullptr: unset
    const char* want;
  };
  // An empty command line or environment value counts as not given and falls through to the next
  // choice.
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
  // The environment belongs to the whole test process, so it is put back, and a variable that was
  // not set is removed rather than left empty.
  if (saved) {
    setenv("GLOOP_DATA_DIR", savedValue.c_str(), 1);
  } else {
    unsetenv("GLOOP_DATA_DIR");
  }
}

}  // namespace
}  // namespace gloop
