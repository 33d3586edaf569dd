#include "platform/views/sdl_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace dipole::platform::views {
namespace {

std::unique_ptr<SdlLibrary> Resolve(const char* soname) {
  // RTLD_LOCAL: SDL's symbols serve this table only; SDL loads its own back ends itself.
  void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  auto library = std::make_unique<SdlLibrary>();
  bool complete = true;
#define DIPOLE_SDL_RESOLVE(name)                                                            \
  library->name = reinterpret_cast<decltype(library->name)>(::dlsym(handle, "SDL_" #name)); \
  complete = complete && library->name != nullptr;
  DIPOLE_SDL_FUNCTIONS(DIPOLE_SDL_RESOLVE)
#undef DIPOLE_SDL_RESOLVE
  if (!complete) {
    ::dlclose(handle);
    return nullptr;
  }
  return library;  // never closed: SDL may keep threads and atexit work of its own
}

}  // namespace

const SdlLibrary* LoadSdlLibrary(const char* soname) {
  static std::mutex guard;
  static std::map<std::string, std::unique_ptr<SdlLibrary>> loaded;  // a failure is kept too
  std::lock_guard<std::mutex> lock(guard);
  auto [at, inserted] = loaded.try_emplace(soname);
  if (inserted) at->second = Resolve(soname);
  return at->second.get();
}

}  // namespace dipole::platform::views
