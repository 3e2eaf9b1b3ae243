#pragma once

#include <string>

namespace platform {

// The folder that holds data.xml, Loaded/, zorvane.htm and styles/, ending in '/'.
// ZORVANE_HOME when set; else the executable's folder when it is writable (portable
// use); else $XDG_DATA_HOME/Zorvane (created when missing).
std::string ProgramDir();

// The folder of the running executable, ending in '/'.
std::string ExecutableDir();

} // namespace platform
