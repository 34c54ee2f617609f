// executable_folder_win32.cpp -- a Windows game is unpacked as one folder with its pack beside
// it and works in the folder it is started in: there is no install to find.
#include "platform/data_folder.h"

std::string ExecutableFolder() { return std::string(); }
