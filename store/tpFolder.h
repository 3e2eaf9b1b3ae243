#pragma once
// A folder of the channel tree, kept on its own so that an empty folder and its expansion
// survive.

#include <string>
#include <vector>

struct TFolderRecord { std::vector<std::string> Path; bool Expanded = true; };
