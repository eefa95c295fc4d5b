/*
 * Builds the line from fixed-width time fields followed by the event with its line breaks folded.
 */
#include "log_line.h"

namespace {

void AppendDigits(std::string& line, int value, int width, char after)
{
    char digits[8];
    // Filled from the last digit backwards, which pads with zeros: 5 at width 3 gives "005". The
    // width must not exceed the size of `digits`.
    for (int i = width - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
    line.append(digits, static_cast<std::size_t>(width));
    line += after;
}

} // namespace

std::string LogLine(const LogTime& time, const std::string& event)
{
    std::string line;
    // 24 characters for the time with its separators, and 2 for the line break.
    line.reserve(26 + event.size());
    AppendDigits(line, time.year, 4, '-');
    AppendDigits(line, time.month, 2, '-');
    AppendDigits(line, time.day, 2, ' ');
    AppendDigits(line, time.hour, 2, ':');
    AppendDigits(line, time.minute, 2, ':');
    AppendDigits(line, time.second, 2, '.');
    AppendDigits(line, time.millisecond, 3, ' ');
    for (std::size_t i = 0; i < event.size(); ++i) {
        // A whole run of breaks becomes one separator, and a run at the end is dropped:
        // "a\r\n\r\nb\r\n" gives "a / b".
        if (event[i] == '\r' || event[i] == '\n') {
            while (i + 1 < event.size() && (event[i + 1] == '\r' || event[i + 1] == '\n')) ++i;
            if (i + 1 < event.size()) line += " / ";
        } else {
            line += event[i];
        }
    }
    return line + "\r\n";
}
