#pragma once

#include <dirent.h>

// How many descriptors this process has open.
inline int openDescriptors() {
    int count = 0;
    DIR* directory = ::opendir("/proc/self/fd");
    while (const dirent* entry = ::readdir(directory)) {
        count += entry->d_name[0] != '.';
    }
    ::closedir(directory);
    return count - 1;  // the directory's own
}
