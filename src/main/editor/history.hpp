#pragma once

#include "main/editor/edit_buffer.hpp"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace zelk {

/// Every input submitted so far. After the newest entry comes what was being typed.
///
/// Edits to a recalled entry last while the user moves about, and go with the next submission.
class History {
public:
    void store(const std::string& input) {
        entries_.push_back(input);
        edits_.clear();
        shown_ = entries_.size();
    }

    void previous(EditBuffer& buffer) { show(shown_ > 0 ? shown_ - 1 : 0, buffer); }
    void next(EditBuffer& buffer) { show(shown_ < entries_.size() ? shown_ + 1 : shown_, buffer); }
    void oldest(EditBuffer& buffer) { show(0, buffer); }
    void newest(EditBuffer& buffer) { show(entries_.empty() ? 0 : entries_.size() - 1, buffer); }

private:
    void show(std::size_t index, EditBuffer& buffer) {
        if (index == shown_) {
            return;
        }
        edits_[shown_] = buffer.text();
        shown_ = index;
        buffer.assign(edits_.contains(index) ? edits_[index] : entries_[index]);
    }

    std::vector<std::string> entries_;
    std::map<std::size_t, std::string> edits_;
    std::size_t shown_ = 0;
};

} // namespace zelk
