#pragma once
// A folder of the channel tree as it is stored: where it is and whether it is open.

#include <string>
#include <vector>

struct TFolderRecord {
    std::vector<std::string> Path;
    bool Expanded = true;
    // The kind of synced account whose folder this is (its categories below it); empty
    // for a folder of the user's own.
    std::string Account;
};
