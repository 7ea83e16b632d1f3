#pragma once
// Small helpers shared by the widgets: enum fields by name or number, node references that
// survive cloning.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace eng {

class Fields;
class Node;

// An enum field written as one of names (its index is the value) or as a number.
int ReadEnumField(const Fields& fields, std::string_view name, std::initializer_list<const char*> names, int def);

// The node in cloneRoot's tree at the place ref has in sourceRoot's tree; ref itself when it lies
// outside the source tree; nullptr for nullptr.
Node* RemapClonedRef(const Node* ref, const Node* sourceRoot, Node* cloneRoot);

}  // namespace eng
