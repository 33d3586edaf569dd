// What a fatal signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT, and the crash signals) must undo before
// the program dies with that signal: the terminal's modes and the temporary of a half-written
// output file. The handler only does async-signal-safe work, then re-raises with the default
// action.
#pragma once

namespace dipole::platform {

// Must be async-signal-safe; nullptr for none. The terminal face sets it while it holds the
// terminal in raw mode.
using RestoreHook = void (*)() noexcept;
void SetTerminalRestoreHook(RestoreHook hook) noexcept;

// Remembers a temporary file to unlink if a fatal signal arrives before it is renamed or
// removed. False when the path is too long or every slot is taken (then only the normal
// paths clean it up).
bool RegisterTemporary(const char* path) noexcept;
void UnregisterTemporary(const char* path) noexcept;

// Installs the handlers (and the same cleanup at exit) once. A signal that the program was started
// with ignored (nohup) stays ignored.
void InstallFatalSignalHandlers();

// Restores the terminal and unlinks the registered temporaries; what the handler does, also
// usable from atexit.
void RunFatalCleanup() noexcept;

}  // namespace dipole::platform
