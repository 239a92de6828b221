/*
 * Gives the printable name of a value's kind, and throws the fault for reading a payload under
 * another kind.
 */
#include "backend/types.hpp"

#include "util/exception.hpp"
#include "util/text.hpp"

namespace zelk {

std::string_view toString(ObjectKind kind) {
    return valueKindNames.at(static_cast<std::size_t>(kind));
}

void ZelkObject::wrongKind(std::string_view field, ObjectKind kind) {
    throw RuntimeFault(concat("a value of kind ", toString(kind), " has no field '", field, "'"));
}

} // namespace zelk
