#pragma once

#include <string>

namespace platform {

// The folder that holds data.xml, Loaded/ and zorvane.htm, ending in '/'.
// ZORVANE_HOME when set; else, for a program installed under a prefix (one with
// share/zorvane beside its bin folder), $XDG_DATA_HOME/Zorvane; else the executable's
// folder when it is writable (portable use); else $XDG_DATA_HOME/Zorvane. The folder is
// created when missing.
std::string ProgramDir();

// The folder of the running executable, ending in '/'.
std::string ExecutableDir();

// The folder of the program's read-only files (styles/), ending in '/': PREFIX/share/zorvane
// for an installed program, else the executable's folder.
std::string ProgramFilesDir();

// The rules of ProgramDir() and ProgramFilesDir() over explicit inputs: zorvaneHome is the
// value of ZORVANE_HOME (empty: unset), dataHome the user's data folder ($XDG_DATA_HOME or
// ~/.local/share). Folders are given and returned with a trailing '/'; nothing is created.
std::string ChooseProgramDir(const std::string& zorvaneHome, const std::string& executableDir,
                             const std::string& dataHome);
std::string ChooseProgramFilesDir(const std::string& executableDir);

// PREFIX/share/zorvane/ when executableDir is PREFIX/bin/ of an installed program, else empty.
std::string InstalledFilesDir(const std::string& executableDir);

} // namespace platform
