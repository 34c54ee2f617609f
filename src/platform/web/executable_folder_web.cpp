// executable_folder_web.cpp -- the page's game is laid out in the browser's file system as an
// installed game is on the desktop: the pack and the default settings in
// /mirrorfall/share/mirrorfall (the page's data, read-only), the player's files in the data
// folder under HOME, kept in the browser's storage (web/page.js). The program is not a file there,
// so its folder is named here.
#include "platform/data_folder.h"

std::string ExecutableFolder() { return "/mirrorfall/bin"; }
