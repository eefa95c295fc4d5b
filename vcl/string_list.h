// TStringList: an ordered list of texts, as the monitor keeps its names.
#pragma once

#include <string>
#include <vector>

class TStringList {
public:
    void Clear() { items_.clear(); }
    void Add(std::string text) { items_.push_back(std::move(text)); }
    int Count() const { return static_cast<int>(items_.size()); }
    const std::vector<std::string>& Items() const { return items_; }

private:
    std::vector<std::string> items_;
};
