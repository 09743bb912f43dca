// The scripting functions of outside game services and mobile devices. None of these services is
// present on a desktop machine: every call converts its arguments and does nothing, and the
// queries answer as for a player who is not signed in anywhere.

#include "behavior/Script.h"

namespace com::vennic::behavior {

// The Newgrounds functions take their arguments and drop them unnamed. They have no effect and
// return nothing.
void Script::newgroundsShowAd() {}
void Script::newgroundsSetMedalPosition(int32_t, int32_t) {}
void Script::newgroundsUnlockMedal(const std::string&) {}
void Script::newgroundsSubmitScore(const std::string&, double) {}
void Script::newgroundsShowScore(const std::string&) {}
void Script::newgroundsHelper(const rt::Value&) {}

// Kongregate setup and stats are also empty.
void Script::kongregateInitAPI() {}
void Script::kongregateSubmitStat(const std::string&, double) {}
// Answers true, which matches the "Guest" name and the 0 user id below, so scripts take the player
// as a guest.
bool Script::kongregateIsGuest() {
    return true;
}
std::string Script::kongregateGetUsername() {
    return "Guest";
}
int32_t Script::kongregateGetUserID() {
    return 0;
}

// The Google Play Games functions do nothing.
void Script::initGooglePlayGames() {}
void Script::stopGooglePlayGames() {}
// Any connection query, whatever its argument, reports not connected.
bool Script::getGPGConnectionInfo(int32_t) {
    return false;
}
void Script::showGPGAchievements() {}
void Script::showGPGLeaderboards() {}
void Script::showGPGLeaderboard(const std::string&) {}
void Script::showGPGQuests() {}
void Script::unlockGPGAchievement(const std::string&) {}
void Script::incrementGPGAchievement(const std::string&, int32_t) {}
void Script::submitGPGScore(const std::string&, int32_t) {}
void Script::updateGPGEvent(const std::string&, int32_t) {}
// An empty list, so a loop over completed quests runs zero times.
rt::ListRef Script::getCompletedGPGQuests() {
    return rt::List::make();
}

// Game Center setup does nothing.
void Script::gameCenterInitialize() {}
// Always false, which matches the "None" name and id.
bool Script::gameCenterIsAuthenticated() {
    return false;
}
// "None" is a real string, not an empty one, so a script that tests for "" will not match it.
std::string Script::gameCenterGetPlayerName() {
    return "None";
}
// Same "None" answer as the player name.
std::string Script::gameCenterGetPlayerID() {
    return "None";
}
void Script::gameCenterShowLeaderboard(const std::string&) {}
void Script::gameCenterShowAchievements() {}
void Script::gameCenterSubmitScore(double, const std::string&) {}
void Script::gameCenterSubmitAchievement(const std::string&, double) {}
void Script::gameCenterResetAchievements() {}
void Script::gameCenterShowBanner(const std::string&, const std::string&) {}

// The device functions for alerts, vibration, the on-screen keyboard and badges do nothing.
void Script::showAlert(const std::string&, const std::string&) {}
void Script::vibrate(double) {}
void Script::showKeyboard() {}
void Script::hideKeyboard() {}
void Script::setKeyboardText(const std::string&) {}
void Script::setIconBadgeNumber(int32_t) {}

// Every stub is still registered under its name, so scripts that call these services find each
// function.
void Script::describeServiceFunctions(rt::ClassBuilder<Script>& c) {
    c.staticMethod("newgroundsShowAd", &Script::newgroundsShowAd);
    c.staticMethod("newgroundsSetMedalPosition", &Script::newgroundsSetMedalPosition);
    c.staticMethod("newgroundsUnlockMedal", &Script::newgroundsUnlockMedal);
    c.staticMethod("newgroundsSubmitScore", &Script::newgroundsSubmitScore);
    c.staticMethod("newgroundsShowScore", &Script::newgroundsShowScore);
    c.staticMethod("newgroundsHelper", &Script::newgroundsHelper);
    c.staticMethod("kongregateInitAPI", &Script::kongregateInitAPI);
    c.staticMethod("kongregateSubmitStat", &Script::kongregateSubmitStat);
    c.staticMethod("kongregateIsGuest", &Script::kongregateIsGuest);
    c.staticMethod("kongregateGetUsername", &Script::kongregateGetUsername);
    c.staticMethod("kongregateGetUserID", &Script::kongregateGetUserID);
    c.staticMethod("initGooglePlayGames", &Script::initGooglePlayGames);
    c.staticMethod("stopGooglePlayGames", &Script::stopGooglePlayGames);
    c.staticMethod("getGPGConnectionInfo", &Script::getGPGConnectionInfo);
    c.staticMethod("showGPGAchievements", &Script::showGPGAchievements);
    c.staticMethod("showGPGLeaderboards", &Script::showGPGLeaderboards);
    c.staticMethod("showGPGLeaderboard", &Script::showGPGLeaderboard);
    c.staticMethod("showGPGQuests", &Script::showGPGQuests);
    c.staticMethod("unlockGPGAchievement", &Script::unlockGPGAchievement);
    c.staticMethod("incrementGPGAchievement", &Script::incrementGPGAchievement);
    c.staticMethod("submitGPGScore", &Script::submitGPGScore);
    c.staticMethod("updateGPGEvent", &Script::updateGPGEvent);
    c.staticMethod("getCompletedGPGQuests", &Script::getCompletedGPGQuests);
    c.staticMethod("gameCenterInitialize", &Script::gameCenterInitialize);
    c.staticMethod("gameCenterIsAuthenticated", &Script::gameCenterIsAuthenticated);
    c.staticMethod("gameCenterGetPlayerName", &Script::gameCenterGetPlayerName);
    c.staticMethod("gameCenterGetPlayerID", &Script::gameCenterGetPlayerID);
    c.staticMethod("gameCenterShowLeaderboard", &Script::gameCenterShowLeaderboard);
    c.staticMethod("gameCenterShowAchievements", &Script::gameCenterShowAchievements);
    c.staticMethod("gameCenterSubmitScore", &Script::gameCenterSubmitScore);
    c.staticMethod("gameCenterSubmitAchievement", &Script::gameCenterSubmitAchievement);
    c.staticMethod("gameCenterResetAchievements", &Script::gameCenterResetAchievements);
    c.staticMethod("gameCenterShowBanner", &Script::gameCenterShowBanner);
    c.staticMethod("showAlert", &Script::showAlert);
    c.staticMethod("vibrate", &Script::vibrate);
    c.staticMethod("showKeyboard", &Script::showKeyboard);
    c.staticMethod("hideKeyboard", &Script::hideKeyboard);
    c.staticMethod("setKeyboardText", &Script::setKeyboardText);
    c.staticMethod("setIconBadgeNumber", &Script::setIconBadgeNumber);
}

}  // namespace com::vennic::behavior
