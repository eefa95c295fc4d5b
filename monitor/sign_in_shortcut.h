// The shortcut that starts the monitor at sign-in: "Opalune monitor.lnk" in
// the user's Startup folder, to this program with the argument `monitor`
// and the monitor's folder as the folder it starts in (where monitor.ini
// is). Only a shortcut of that name, to this program and that folder,
// counts as this monitor's; choosing the item again removes it.
#pragma once

#include <string>

// Whether the Startup folder holds this monitor's shortcut.
bool StartsAtSignIn(const std::string& folder);

// Creates or removes the shortcut; empty, or why it could not be done.
std::string SetStartsAtSignIn(const std::string& folder, bool start);
