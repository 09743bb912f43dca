// The key-listener tables and their one writer: scripts add their key listeners through
// addKeyListener, Input hands every key notice to onInputKey (set as its key handler by begin), and
// each fixed step polls the key-state listeners of the controls pressed or released.

#include "engine/Engine.h"
#include "engine/Input.h"

namespace com::vennic {

rt::ListRef Engine::addKeyListener(KeyListeners table, const rt::FunctionRef& func,
                                   const std::string& control) {
    rt::ListRef list;
    switch (table) {
        case KeyListeners::State:
            if (!whenKeyPressedListeners) whenKeyPressedListeners = rt::StrMap::make();
            list = whenKeyPressedListeners->get(control).as<rt::List>();
            if (!list) {
                list = rt::List::make();
                whenKeyPressedListeners->set(control, rt::Value(list));
            }
            hasKeyPressedListeners = true;
            break;
        case KeyListeners::AnyKeyPressed:
            list = whenAnyKeyPressedListeners;
            break;
        case KeyListeners::AnyKeyReleased:
            list = whenAnyKeyReleasedListeners;
            break;
        case KeyListeners::AnyGamepadPressed:
            list = whenAnyGamepadPressedListeners;
            break;
        case KeyListeners::AnyGamepadReleased:
            list = whenAnyGamepadReleasedListeners;
            break;
    }
    if (list) list->push(rt::Value(func));
    return list;
}

void Engine::onInputKey(const KeyNotice& notice) {
    Engine* e = engine;
    if (!e) return;
    switch (notice.kind) {
        case KeyNotice::Kind::Key:
            rt::callListeners(
                notice.down ? e->whenAnyKeyPressedListeners : e->whenAnyKeyReleasedListeners,
                notice.event);
            break;
        case KeyNotice::Kind::Control: {
            // Once this step's poll has run, a simulated key reaches the control's listeners at
            // once; before it, the poll sees the press itself.
            if (!e->keyPollOccurred || !e->whenKeyPressedListeners) return;
            const rt::Value* list = e->whenKeyPressedListeners->find(notice.name);
            if (list) rt::callListeners(list->as<rt::List>(), notice.down, !notice.down);
            break;
        }
        case KeyNotice::Kind::Gamepad:
            rt::callListeners(notice.down ? e->whenAnyGamepadPressedListeners
                                          : e->whenAnyGamepadReleasedListeners,
                              notice.name);
            break;
    }
}

void Engine::pollKeys() {
    if (!hasKeyPressedListeners) return;
    // Listeners may define further controls while the table is walked; walk it by index.
    for (int i = 0; i < whenKeyPressedListeners->size(); ++i) {
        const auto& entry = whenKeyPressedListeners->entries()[i];
        bool pressed = Input::pressedControl(entry.first);
        bool released = Input::releasedControl(entry.first);
        if (pressed || released) {
            rt::ListRef list = entry.second.as<rt::List>();
            rt::callListeners(list, pressed, released);
        }
    }
    keyPollOccurred = true;
}

}  // namespace com::vennic
