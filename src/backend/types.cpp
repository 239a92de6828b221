#include "backend/types.hpp"

#include "util/exception.hpp"
#include "util/text.hpp"

#include <array>

namespace zelk {

std::string_view toString(ObjectKind kind) {
#define X(name) #name,
    constexpr std::array names{ZELK_VALUE_KINDS(X)};
#undef X
    return names.at(static_cast<std::size_t>(kind));
}

void ZelkObject::wrongKind(std::string_view field, ObjectKind kind) {
    throw RuntimeFault(concat("a value of kind ", toString(kind), " has no field '", field, "'"));
}

} // namespace zelk
