/*
 * Keeps the names in scope as a stack and threads linked lists through it by index, with `none` as
 * the end. A text keeps its number for good, and `newest_` under that number heads the chain of
 * names with this text, so shadowing and its undoing take one assignment each. Uses are chained
 * likewise from a name's `lastUse`.
 */
#include "frontend/compiler/name_table.hpp"

#include <utility>

namespace zelk {

void NameTable::push(const Name& name) {
    const auto [known, isNew] =
        texts_.try_emplace(name.name, static_cast<std::uint32_t>(newest_.size()));
    if (isNew) {
        newest_.push_back(none);
    }
    const std::uint32_t text = known->second;
    // `size()` is read before the entry is added, so it is the new name's own index: after x, y, x
    // the last x has index 2 and shadows 0.
    entries_.push_back(
        {name, text, std::exchange(newest_[text], static_cast<std::uint32_t>(size()))});
}

void NameTable::pop() {
    newest_[entries_.back().text] = entries_.back().shadowed;
    entries_.pop_back();
    // `size()` is now the index of the name just removed. The back is enough to check, since
    // `fileUnder` files only the newest name.
    for (; !filed_.empty() && filed_.back().second == size(); filed_.pop_back()) {
        byType_.erase(filed_.back().first);
    }
    if (entries_.empty() || newest().depth == 0) {
        uses_.clear(); // No name is left that could be captured.
    }
}

Name* NameTable::resolve(std::string_view text) {
    const auto known = texts_.find(text);
    const std::uint32_t newest = known == texts_.end() ? none : newest_[known->second];
    return newest == none ? nullptr : &entries_[newest];
}

void NameTable::fileUnder(const Type* type) {
    // If an older name holds the key it can keep it, since it will stay in scope for longer.
    const auto [filed, isFirst] = byType_.try_emplace({newest().name, identityOf(type)},
                                                      static_cast<std::uint32_t>(size() - 1));
    if (isFirst) {
        filed_.emplace_back(*filed);
    }
}

const Name* NameTable::findByType(std::string_view text, const Type* type) const {
    const auto found = byType_.find({text, identityOf(type)});
    return found == byType_.end() ? nullptr : &entries_[found->second];
}

void NameTable::addUse(const Name& name, std::size_t codePos) {
    const auto at = static_cast<std::uint32_t>(position(name));
    const auto index = static_cast<std::uint32_t>(uses_.size());
    uses_.push_back({codePos, at, std::exchange(entries_[at].lastUse, index)});
}

std::vector<std::size_t> NameTable::uses(const Name& name) const {
    std::vector<std::size_t> positions;
    for (std::uint32_t use = entry(name).lastUse; use != none; use = uses_[use].previous) {
        positions.push_back(uses_[use].codePos);
    }
    return positions;
}

void NameTable::forgetUses(std::size_t codePos) {
    // Relies on uses having been added in ascending code position.
    for (; !uses_.empty() && uses_.back().codePos >= codePos; uses_.pop_back()) {
        entries_[uses_.back().position].lastUse = uses_.back().previous;
    }
}

} // namespace zelk
