// The key codes a game gives Input::define, checked from the keyboard inwards: each key of the
// table below is pressed in the window (an SDL key event on the tests' offscreen video driver)
// and must work the control defined with the table's code, and no other key may be held then.
// The table is the one docs/making-a-game.md gives game makers.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Key.h"
#include "kit/app/Lib.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "rt/Function.h"
#include "rt/List.h"

namespace {

using com::vennic::Input;

struct KeyRow {
    std::string key;
    SDL_Keycode sdl;
    int32_t code;
    int32_t engineKey = -1;  // the engine's Key constant of the same name, -1 for none
};

std::vector<KeyRow> keyTable() {
    using com::vennic::Key;
    std::vector<KeyRow> rows;
    for (int i = 0; i < 26; ++i)
        rows.push_back({std::string(1, static_cast<char>('A' + i)), SDLK_a + i, 65 + i});
    for (int i = 0; i < 10; ++i)
        rows.push_back(
            {std::string(1, static_cast<char>('0' + i)), SDLK_0 + i, 48 + i, Key::DIGIT_0 + i});
    const std::vector<KeyRow> named = {
        {"Left", SDLK_LEFT, 37, Key::LEFT},
        {"Up", SDLK_UP, 38, Key::UP},
        {"Right", SDLK_RIGHT, 39, Key::RIGHT},
        {"Down", SDLK_DOWN, 40, Key::DOWN},
        {"Space", SDLK_SPACE, 32, Key::SPACE},
        {"Enter", SDLK_RETURN, 13, Key::ENTER},
        {"Enter (keypad)", SDLK_KP_ENTER, 13, Key::ENTER},
        {"Escape", SDLK_ESCAPE, 27, Key::ESCAPE},
        {"Shift (left)", SDLK_LSHIFT, 16, Key::SHIFT},
        {"Shift (right)", SDLK_RSHIFT, 16, Key::SHIFT},
        {"Ctrl (left)", SDLK_LCTRL, 17, Key::CONTROL},
        {"Ctrl (right)", SDLK_RCTRL, 17, Key::CONTROL},
        // The engine's Key constants for letters are lower-case character codes: Key::A (97) is
        // what keypad 1 sends, not the A key (65, above).
        {"Keypad 1", SDLK_KP_1, Key::A},
    };
    rows.insert(rows.end(), named.begin(), named.end());
    return rows;
}

void push(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

TEST(KeyCodes, EachKeyOfTheTableWorksTheControlDefinedWithItsCode) {
    const std::vector<KeyRow> table = keyTable();
    // What each key did: whether its control was down, and how many keys were held.
    std::vector<bool> controlDown(table.size(), false);
    std::vector<int32_t> held(table.size(), -1);
    size_t next = 0;
    bool loaded = false;

    kit::Lib::useBackend(nullptr);  // the SDL window, on the tests' offscreen video driver
    kit::Lib::create(
        [&] {
            loaded = true;
            com::vennic::Engine::stage = kit::Lib::stage();
            Input::reset();
            Input::enable();
            for (size_t i = 0; i < table.size(); ++i)
                Input::define("key" + std::to_string(i),
                              rt::List::make({rt::Value(table[i].code)}));
            // One key a frame: the one pressed last frame is read and let go, the next pressed.
            kit::Lib::stage()->addEventListener(kit::Event::ENTER_FRAME, rt::fn([&](kit::EventRef) {
                                                    if (next > 0 && next <= table.size()) {
                                                        controlDown[next - 1] = Input::checkControl(
                                                            "key" + std::to_string(next - 1));
                                                        held[next - 1] = Input::_keyNum;
                                                        push(table[next - 1].sdl, false);
                                                    }
                                                    if (next < table.size()) {
                                                        push(table[next].sdl, true);
                                                    } else if (next == table.size()) {
                                                        SDL_Event quit{};
                                                        quit.type = SDL_QUIT;
                                                        SDL_PushEvent(&quit);
                                                    }
                                                    ++next;
                                                }));
        },
        320, 240, 60, 0, 0, "keys");
    Input::reset();
    com::vennic::Engine::stage = nullptr;

    ASSERT_TRUE(loaded);
    ASSERT_GT(next, table.size()) << "the window closed before every key was pressed";
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].key + " -> " + std::to_string(table[i].code));
        EXPECT_TRUE(controlDown[i]) << "the key did not work the control of its code";
        EXPECT_EQ(held[i], 1) << "keys held while it alone was down";
        if (table[i].engineKey >= 0) {
            EXPECT_EQ(table[i].engineKey, table[i].code);
        }
    }
}

}  // namespace
