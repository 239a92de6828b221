#pragma once

#include "frontend/compiler/types.hpp"
#include "util/hash.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zelk {

/// A variable, a parameter or a function that is in scope.
struct Name {
    std::string_view name;
    const Type* valueType = nullptr;
    std::size_t codePos = 0; ///< Where the `StoreVar` or `LoadVar` of its declaration begins.
    int depth = 0;           ///< 0 at top level. A parameter has the depth of its function's body.
    bool isConst = false;
    bool isLet = false;
    bool isFunction = false;
    std::optional<std::uint32_t> heapSlot = std::nullopt; ///< Set once it is captured.

    /// Top-level names and functions are reached by their stack position from any depth.
    bool isCapturable() const { return depth > 0 && !isFunction; }
};

/// The names in scope, oldest first. A name's index is its position on the machine's stack.
/// No lookup takes longer for there being many names, of one text or of many.
/// Except for `push`, a function that takes a `Name` wants one that this table has handed out.
class NameTable {
public:
    std::size_t size() const { return entries_.size(); }
    const Name& newest() const { return entries_.back(); }
    std::size_t position(const Name& name) const {
        return static_cast<std::size_t>(&entry(name) - entries_.data());
    }

    void push(const Name& name);
    void pop();

    /// The newest name of this text, or null. The pointer is good until the next `push` or `pop`.
    Name* resolve(std::string_view text);

    /// Lets `findByType` find the newest name under this type, for as long as it is in scope. A
    /// function with a body is filed under its own type, to catch a second one. A possible unary
    /// operator is filed under a type from `withoutParameters`, which equals no declared type.
    void fileUnder(const Type* type);
    /// The oldest name of this text that is filed under an equal type, or null.
    const Name* findByType(std::string_view text, const Type* type) const;

    /// Notes that the instruction at `codePos` reaches the name by its stack position.
    void addUse(const Name& name, std::size_t codePos);
    /// Where those instructions are.
    std::vector<std::size_t> uses(const Name& name) const;
    /// Forgets the uses from `codePos` on, whose code is gone.
    void forgetUses(std::size_t codePos);

private:
    static constexpr std::uint32_t none = UINT32_MAX;

    struct Entry : Name {
        std::uint32_t text;     ///< The number of its text, so that `pop` needs no lookup.
        std::uint32_t shadowed; ///< The next older name of that text.
        std::uint32_t lastUse = none;
    };
    struct Use {
        std::size_t codePos;
        std::uint32_t position; ///< Of the name.
        std::uint32_t previous; ///< Of the same name.
    };
    using TypeKey = std::pair<std::string_view, const Type*>;
    struct TypeKeyHash {
        std::size_t operator()(const TypeKey& key) const {
            return hashOf(TextHash{}(key.first), key.second);
        }
    };

    static const Entry& entry(const Name& name) { return static_cast<const Entry&>(name); }

    std::vector<Entry> entries_;
    HashMap<std::string_view, std::uint32_t> texts_; ///< Numbers every text ever declared.
    std::vector<std::uint32_t> newest_;              ///< For each of them, its newest name.
    HashMap<TypeKey, std::uint32_t, TypeKeyHash> byType_;
    std::vector<std::pair<TypeKey, std::uint32_t>> filed_; ///< What `byType_` holds, oldest first.
    std::vector<Use> uses_;
};

} // namespace zelk
