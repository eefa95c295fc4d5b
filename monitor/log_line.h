// A line of the monitor's log: "2026-12-24 18:47:05.123 event" and a line
// break, the event's own line breaks (a problems box's text) written as
// " / ", so that each event is one line. Pure, so the format is tested
// without a window manager.
#pragma once

#include <string>

struct LogTime {
    int year, month, day, hour, minute, second, millisecond;
};

std::string LogLine(const LogTime& time, const std::string& event);
