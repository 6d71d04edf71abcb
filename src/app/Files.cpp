/*
 * Reads a whole file under a size limit, writes a whole file, and checks that standard output got
 * through. The two file functions report failure by returning false with a reason in `why`, and
 * leave the message and exit code to the caller. Errors that buffering delays are brought out by
 * flushing or closing before success is reported.
 */
#include "app/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace gloop {

namespace {

std::string MiB(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

bool ReadInputFile(const std::string& path, size_t limit, std::string& text, std::string& why) {
  text.clear();
  // Non-blocking, so that a pipe in the file's place cannot hang the command before it is seen.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st;
  // Asks about the open descriptor, not the path, so the file checked is the file read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file (a pipe or a device)";
    ::close(fd);
    return false;
  }
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    why = "is larger than " + MiB(limit) + ", the most it may hold";
    ::close(fd);
    return false;
  }
  text.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // The size from fstat is only a first guess. A 10-byte file fills its 10 bytes, gets more room,
  // and ends when the next read returns 0. `got` never exceeds the limit here, so there is always
  // room for a byte and 0 can only mean the end.
  for (;;) {
    // One byte past the limit is room enough to see a file that grew while it was read.
    if (got == text.size()) text.resize(std::min(limit + 1, got + 65536));
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
    if (got > limit) {
      why = "is larger than " + MiB(limit) + ", the most it may hold";
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  text.resize(got);
  return true;
}

bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string& why) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    why = std::strerror(errno);
    return false;
  }
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
  // Saved at once, because fclose may overwrite errno.
  const int err = errno;
  if (std::fclose(f) != 0 || !wrote) {
    why = std::strerror(wrote ? errno : err);
    return false;
  }
  return true;
}

bool StandardOutputWritten() {
  std::cout.flush();
  return std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
}

}  // namespace gloop
