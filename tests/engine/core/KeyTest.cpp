/*
 * Checks Key's name lookup and the values its constants share.
 */
#include <gtest/gtest.h>

#include "engine/Key.h"

using com::vennic::Key;

// The rules apply in order and the first match wins. Because the letter constants share values
// with function and numpad keys, F1 to F11, NUMPAD_1 and NUMPAD_ADD name as lowercase letters,
// while 65 names as A. F12 and above, NUMPAD_0 and the listed special keys get words, and any
// other code gives its character.
TEST(Key, NameOfKeyFollowsItsRulesInOrder) {
    struct Case {
        int32_t code;
        const char* name;
    } cases[] = {
        {65, "A"},
        {Key::A, "a"},
        {Key::Z, "z"},
        {Key::F1, "p"},
        {Key::F11, "z"},
        {Key::F12, "F12"},
        {Key::F15, "F15"},
        {Key::NUMPAD_0, "NUMPAD 0"},
        {Key::NUMPAD_1, "a"},
        {20, "CAPS LOCK"},
        {8, "BACKSPACE"},
        {33, "PAGE UP"},
        {34, "PAGE DOWN"},
        {32, "SPACE"},
        {46, "DELETE"},
        {48, "0"},
        {219, "["},
        {221, "]"},
        {Key::NUMPAD_ADD, "k"},
        {200, "\xC3\x88"},  // any other code: its character
    };
    for (const auto& c : cases) EXPECT_EQ(Key::nameOfKey(c.code), c.name) << c.code;
}

// These shared values are why the function and numpad cases above come out as letters.
TEST(Key, ConstantsShareValuesAsListed) {
    EXPECT_EQ(Key::A, Key::NUMPAD_1);
    EXPECT_EQ(Key::J, Key::NUMPAD_MULTIPLY);
    EXPECT_EQ(Key::O, Key::NUMPAD_DIVIDE);
    EXPECT_EQ(Key::P, Key::F1);
    EXPECT_EQ(Key::Z, Key::F11);
    EXPECT_EQ(Key::DIGIT_9, 57);
}
