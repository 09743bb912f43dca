#pragma once
// A game script lists its fields once, as a macro list with one line per field, for example
// `X(double, _speed, "speed")` or `X(double, _postion, "postion", 1)`: the member's type, its
// name, the display name the data files set it by and, when it is not zero, false, empty or null,
// its initial value. The macros below turn that one list into the members of the class, the
// display names of the script's name map and the fields of its class description, so the three
// cannot drift apart.

// In the class: declares the member with its initial value (value-initialised when none).
#define CLATTER_FIELD_MEMBER(type, member, display, ...) type member{__VA_ARGS__};
// In the constructor: maps the display name to the member's name in the script's name map.
#define CLATTER_FIELD_NAME(type, member, display, ...) nameMap->set(display, rt::Value(#member));
// In the class description, where `Self` names the script's class: the field by its member name.
#define CLATTER_FIELD_DESCRIPTION(type, member, display, ...) c.field(#member, &Self::member);
