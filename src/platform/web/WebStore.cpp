#include "platform/web/WebStore.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "platform/StoreFormat.h"

namespace gloop {

namespace {

// What localStorage answered: the item's text (or none), or why it could not be reached.
// clang-format off
EM_JS(char*, gloop_storage_get, (const char* key, int* status), {
  try {
    const v = window.localStorage.getItem(UTF8ToString(key));
    HEAP32[status >> 2] = 0;
    if (v === null) return 0;
    const n = lengthBytesUTF8(v) + 1;
    const p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  } catch (e) {
    HEAP32[status >> 2] = 1;
    return 0;
  }
});

// 0 written, 1 the storage is full, 2 it cannot be used at all.
EM_JS(int, gloop_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 0;
  } catch (e) {
    return e && (e.name === 'QuotaExceededError' || e.code === 22) ? 1 : 2;
  }
});
// 0 removed (or never there), 2 the storage cannot be used at all.
EM_JS(int, gloop_storage_remove, (const char* key), {
  try {
    window.localStorage.removeItem(UTF8ToString(key));
    return 0;
  } catch (e) {
    return 2;
  }
});
// Whether this tab holds the store's Web Lock (the page asks before the game starts); a page
// without Web Locks has no other tab to fear.
EM_JS(int, gloop_storage_held, (), {
  return Module.gloopStoreHeld === false ? 0 : 1;
});
// clang-format on

struct Read {
  bool reachable = true;
  std::optional<std::string> text;
};

Read ReadItem(const char* key) {
  int status = 0;
  char* p = gloop_storage_get(key, &status);
  Read r;
  r.reachable = status == 0;
  if (p) {
    r.text = std::string(p);
    std::free(p);
  }
  return r;
}

}  // namespace

// The one place that knows the item's format, so a new format is a change here alone.
std::string WebStore::Encode(const std::map<std::string, int32_t>& values) { return EncodeStore(values); }

std::optional<std::string> WebStore::Decode(const std::string& text, std::map<std::string, int32_t>& out) {
  StoreDecoded decoded = DecodeStore(text);
  if (!decoded.ok()) return decoded.error;
  out = std::move(decoded.entries);
  return std::nullopt;
}

WebStore::WebStore(LogFn log) : log_(std::move(log)), held_(gloop_storage_held() != 0) {
  Load();
  CountLoaded(values_);
}

StoreKeeping WebStore::Keeping() const {
  if (!held_) return StoreKeeping::heldElsewhere;
  return readOnly_ || !lastWriteOk_ ? StoreKeeping::unsaved : StoreKeeping::kept;
}

// Copies damaged text to the first free `gloop.store.bad-<N>`, for a human to look at; false
// when no copy could be made, and then nothing may be saved over the text.
bool WebStore::KeepAside(const std::string& text) {
  for (int n = 1; n <= kMaxBadCopies; ++n) {
    const std::string name = std::string(kItem) + ".bad-" + std::to_string(n);
    const Read there = ReadItem(name.c_str());
    if (!there.reachable) break;
    if (there.text) continue;
    if (gloop_storage_set(name.c_str(), text.c_str()) != 0) break;
    if (log_) log_("store: kept the damaged text aside as " + name);
    return true;
  }
  readOnly_ = true;
  lastWriteOk_ = false;
  if (log_) log_("store: could not keep the damaged text aside; nothing will be saved over it");
  return false;
}

void WebStore::Load() {
  if (!held_) {
    lastWriteOk_ = false;
    if (log_) log_("store: the game is open in another tab: progress here will not be saved");
  }
  const Read item = ReadItem(kItem);
  if (!item.reachable) {
    lastWriteOk_ = false;
    if (log_) log_("store: the browser's storage cannot be used; progress is kept only while the page is open");
    return;
  }
  std::map<std::string, int32_t> parsed;
  std::optional<std::string> why;
  if (item.text) {
    why = Decode(*item.text, parsed);
    if (!why) {
      values_ = std::move(parsed);
      // The item read whole: it is the copy to fall back on from now on.
      const Read good = ReadItem(kLastGood);
      if (held_ && good.text != item.text) KeepCopy(*item.text);
      return;
    }
    // Only the tab that writes moves things; another one reads what it can.
    if (held_) KeepAside(*item.text);
  }
  const Read good = ReadItem(kLastGood);
  if (!good.text) {
    if (why && log_) log_("store: the saved store is damaged (" + *why + ") and there is no good copy; starting anew");
    return;  // a first visit: nothing saved yet
  }
  if (auto goodWhy = Decode(*good.text, parsed)) {
    if (log_)
      log_("store: the saved store and its last good copy are damaged (" + (why ? *why : "missing") + "; " + *goodWhy +
           "); starting anew");
    if (held_) KeepAside(*good.text);
    return;
  }
  values_ = std::move(parsed);
  if (log_)
    log_("store: the saved store is " + (why ? "damaged (" + *why + ")" : "missing") + "; using its last good copy");
  if (held_ && !readOnly_) gloop_storage_set(kItem, good.text->c_str());
}

void WebStore::Save() {
  if (!held_ || readOnly_) {
    lastWriteOk_ = false;
    return;
  }
  const std::string text = Encode(values_);
  const int status = gloop_storage_set(kItem, text.c_str());
  if (status != 0) {
    Failed(status, "progress");
    return;
  }
  // The copy is written only after the store itself: it must never be newer than the store.
  if (!KeepCopy(text)) return;
  if (!lastWriteOk_ && log_) log_("store: saving again");
  lastWriteOk_ = true;
}

bool WebStore::KeepCopy(const std::string& text) {
  const int status = gloop_storage_set(kLastGood, text.c_str());
  if (status == 0) return true;
  Failed(status, "the last good copy of progress");
  // A copy left behind would be older than the store: a later damage of the store would fall
  // back to it and quietly take back what the player earned since. No copy is better.
  if (!ReadItem(kLastGood).text) return false;
  if (gloop_storage_remove(kLastGood) != 0) {
    if (log_) log_("store: an older copy of progress could not be removed; it may be loaded if the store is damaged");
  } else if (log_) {
    log_("store: removed the last good copy, which is older than the store");
  }
  return false;
}

void WebStore::Failed(int status, const std::string& what) {
  // One line when writing starts to fail, not one for every change after it.
  if (lastWriteOk_ && log_)
    log_(status == 1 ? "store: the browser's storage is full; " + what + " is kept only while the page is open"
                     : "store: the browser's storage cannot be used; " + what + " is kept only while the page is open");
  lastWriteOk_ = false;
}

int32_t WebStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void WebStore::Put(const std::string& key, int32_t value) {
  auto [it, added] = values_.try_emplace(key, value);
  if (!added && it->second == value) return;
  it->second = value;
  Changed();
}

bool WebStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

}  // namespace gloop
