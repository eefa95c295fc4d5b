// RememberReply: what an edit of monitor.ini for one window came to, as
// Remember and Forget tell it: the note to show, whether the file was
// written (the rules are read again at once then), and whether the edit
// failed, so that the window is left exactly as it is.
#pragma once

#include <string>

struct RememberReply {
    std::string note;
    bool written = false;
    bool failed = false;
};
