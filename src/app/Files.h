#pragma once
// The files a command is given to read and the files it writes: read within a limit, and written
// with every byte and the close checked, so a command never ends well on a cut file.
#include <cstddef>
#include <ostream>
#include <string>

namespace gloop {

/// The most a script (a recorded session included) may hold.
constexpr size_t kMaxScriptBytes = 64u << 20;

/// Reads the whole of `path` into `text` when it is a regular file of at most `limit` bytes;
/// otherwise false, with why in `why` ("is a folder", "is larger than 64 MiB", ...). A pipe, a
/// device or a folder is refused before anything is read from it.
bool ReadInputFile(const std::string& path, size_t limit, std::string& text, std::string& why);

/// Writes `bytes` to `path` whole, replacing what was there: false, with why, when a write or
/// the close fails.
bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string& why);

/// Flushes standard output and says whether everything written to it (through std::cout or
/// stdout) arrived.
bool StandardOutputWritten();

}  // namespace gloop
