/*
 * Holds one platform event as a type code and a text datum. The codes are grouped so their
 * hundreds digit equals the EventMaster kind they belong to: 1xx ads, 3xx game centre, 4xx
 * keyboard. NativeListener matches type exactly, so each code is a separate channel.
 */
#pragma once
// One platform event: its type (one of the constants below) and one text datum.

#include <string>

#include "rt/Runtime.h"

namespace com::vennic::event {

class VennicEvent : public rt::Object {
    RT_CLASS(VennicEvent)
public:
    // A datum of none is kept as the empty text.
    VennicEvent(int32_t type, const rt::Value& data1)
        : type(type), data1(data1.isNull() ? std::string() : rt::Conv<std::string>::from(data1)) {}

    // FULL_AD codes repeat the 100 to 104 sequence in the same order, so each is its AD
    // counterpart plus 5.
    static constexpr int32_t AD_USER_OPEN = 100;
    static constexpr int32_t AD_USER_CLOSE = 101;
    static constexpr int32_t AD_LOADED = 102;
    static constexpr int32_t AD_FAILED = 103;
    static constexpr int32_t AD_CLICKED = 104;
    static constexpr int32_t FULL_AD_USER_OPEN = 105;
    static constexpr int32_t FULL_AD_USER_CLOSE = 106;
    static constexpr int32_t FULL_AD_LOADED = 107;
    static constexpr int32_t FULL_AD_FAILED = 108;
    static constexpr int32_t FULL_AD_CLICKED = 109;
    static constexpr int32_t GAME_CENTER_READY = 300;
    static constexpr int32_t GAME_CENTER_SCORE = 301;
    static constexpr int32_t GAME_CENTER_ACHIEVEMENT = 302;
    static constexpr int32_t GAME_CENTER_ACHIEVEMENT_RESET = 303;
    // Each failure code is its success counterpart plus 4, e.g. GAME_CENTER_SCORE 301 and
    // GAME_CENTER_SCORE_FAIL 305.
    static constexpr int32_t GAME_CENTER_READY_FAIL = 304;
    static constexpr int32_t GAME_CENTER_SCORE_FAIL = 305;
    static constexpr int32_t GAME_CENTER_ACHIEVEMENT_FAIL = 306;
    static constexpr int32_t GAME_CENTER_ACHIEVEMENT_RESET_FAIL = 307;
    static constexpr int32_t KEYBOARD_EVENT = 400;
    static constexpr int32_t KEYBOARD_DONE = 401;
    static constexpr int32_t KEYBOARD_SHOW = 402;
    static constexpr int32_t KEYBOARD_HIDE = 403;

    int32_t type;
    // Never holds a null: it is the datum's text or empty text.
    std::string data1;
};

using VennicEventRef = std::shared_ptr<VennicEvent>;

}  // namespace com::vennic::event
