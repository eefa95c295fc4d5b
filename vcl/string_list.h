// TStringList: an ordered list of texts, as the monitor keeps its names.
#pragma once

#include <string>
#include <vector>

class TStringList {
public:
    void Clear() { items_.clear(); }
    void Add(std::string text) { items_.push_back(std::move(text)); }
    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }
    const std::vector<std::string>& Items() const { return items_; }

private:
    std::vector<std::string> items_;
};
