// MonitorLog: the monitor's own account of what it does, so that a monitor
// that ended can say why: one line for each start, end (and why), read of
// monitor.ini, problem, refusal and error, each with the local time,
// appended to the file that [Properties] Log= names. Nothing is written
// without it. The file is opened for each line, appended to and closed,
// sharing it with any reader (an editor, a tail) and with a second monitor
// logging to the same file; a line that cannot be written is dropped, as
// a log never stops the monitor.
#pragma once

#include <string>

class MonitorLog {
public:
    MonitorLog() = default;
    explicit MonitorLog(std::string path) : path_(std::move(path)) {}

    bool Enabled() const { return !path_.empty(); }
    void Write(const std::string& event) const;

private:
    std::string path_;
};
