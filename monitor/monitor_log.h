// MonitorLog: the monitor's own account of what it does, so that a monitor
// that ended can say why: one line for each start, end (and why), read of
// monitor.ini, problem, refusal and error, each with the local time,
// appended to the file that [Properties] Log= names. Nothing is written
// without it. The file is opened for each line, appended to and closed,
// sharing it with any reader (an editor, a tail) and with a second monitor
// logging to the same file. A log never stops the monitor: a line that
// cannot be written is dropped, and the first such line is told, once, to
// `failed` (with the system's words), since nothing else would ever hear
// of it.
#pragma once

#include "text/callback.h"

#include <string>

class MonitorLog {
public:
    using Failed = Callback<void(const std::string& why)>;

    MonitorLog() = default;
    MonitorLog(std::string path, Failed failed) : path_(std::move(path)), failed_(std::move(failed)) {}

    // Why the log cannot be kept where it is named, or empty: it is the
    // settings file itself (by name or through a link: each line would be a
    // save, read and logged again, without end), or a device such as NUL
    // or CON, which takes lines and keeps none.
    std::string Unusable(const std::string& settingsPath) const;

    bool Enabled() const { return !path_.empty(); }
    void Write(const std::string& event);

private:
    std::string path_;
    Failed failed_;
    bool toldFailure_ = false;
};
