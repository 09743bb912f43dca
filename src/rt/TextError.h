#pragma once
// The thrown text message. Listener walks, behaviour start-up and the other catch sites catch this
// type and nothing else; every other exception travels on.

#include <exception>
#include <string>

namespace rt {

class TextError : public std::exception {
public:
    explicit TextError(std::string text) : text_(std::move(text)) {}
    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace rt
