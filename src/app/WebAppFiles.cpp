// A build step of the browser build: writes the installed app's icons and its manifest into the
// page's folder (`gloop_webapp_files FOLDER`), drawn from the game's own recipes.
#include <cstdio>
#include <string>

#include "app/Files.h"
#include "platform/PngEncode.h"
#include "scenes/InstalledApp.h"

namespace {

bool Write(const std::string& path, const std::string& bytes) {
  std::string why;
  if (gloop::WriteOutputFile(path, bytes, why)) return true;
  std::fprintf(stderr, "gloop_webapp_files: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gloop_webapp_files FOLDER\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  bool ok = true;
  for (const gloop::AppIconFile& f : gloop::AppIconFiles())
    ok = Write(dir + f.name, gloop::EncodePng(gloop::AppIcon(f.size, f.maskable))) && ok;
  ok = Write(dir + "manifest.webmanifest", gloop::WebAppManifest()) && ok;
  return ok ? 0 : 1;
}
