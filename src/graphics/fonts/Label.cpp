/*
 * Lays out and draws a Label. Most setters follow one path: store the value if it changed, mark
 * the drawing pending, and call update, which runs updateBitmapData. updateBitmapData splits the
 * text into paragraphs at line breaks and breaks each paragraph into lines with linesOf. It sizes
 * the background from the widest line, the line count, padding, outline and shadow. For each line
 * it then appends the outline, shadow and main glyph records to _drawData and draws them in one
 * batch on canvas. The registration at the end exposes the fields, the methods and the
 * getter/setter pairs to the runtime by name.
 */
#include "graphics/fonts/Label.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "graphics/fonts/DefaultFontGenerator.h"
#include "graphics/fonts/TextAlign.h"
#include "io/TextParts.h"

namespace com::vennic::graphics::fonts {

namespace {

// Upper-cases byte by byte with std::toupper; the cast to unsigned char keeps bytes above 127 out
// of the negative range, where passing them to toupper is undefined.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    return s;
}

// Drops the last byte, which is how linesOf cuts the trailing space it appends after each word; an
// empty string is returned unchanged.
std::string withoutLast(const std::string& s) {
    return s.empty() ? s : s.substr(0, s.size() - 1);
}

}  // namespace

Label::Label(BitmapFontRef font) : canvas(graphics) {
    if (!font) {
        // The built-in font is generated only once; later labels without a font share the one
        // stored under "default".
        if (!BitmapFont::fetch("default")) DefaultFontGenerator::generateAndStoreDefaultFont();
        font = BitmapFont::fetch("default");
    }
    _font = std::move(font);
    _drawData.clear();
    // Marking the change pending makes the update below build the first drawing, even for empty
    // text.
    _pendingTextChange = true;
    update();
}

template <class T>
T Label::change(T& field, T v, bool glyphs) {
    if (field == v) return v;
    field = v;
    if (glyphs) updateGlyphs(false, false, false);
    _pendingTextChange = true;
    update();
    return v;
}

// Turns each backslash followed by n into a newline: the characters a, backslash, n, b become "a",
// newline, "b". The returned text is the stored one, upper-cased when autoUpperCase is on.
std::string Label::set_text(const std::string& value) {
    std::string text;
    text.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += value[i];
        }
    }
    if (text != _text) {
        // Upper-casing comes after the newline conversion, so the n of a backslash-n pair is
        // consumed before it could become N.
        _text = _autoUpperCase ? upper(text) : text;
        _pendingTextChange = true;
        update();
    }
    return _text;
}

bool Label::set_autoUpperCase(bool v) {
    if (v != _autoUpperCase) {
        _autoUpperCase = v;
        // Only turning the option on rewrites the text, through set_text, so it is rebuilt.
        // Turning it off keeps the upper-cased text, because the original case is not stored.
        if (v) set_text(upper(_text));
    }
    return _autoUpperCase;
}

bool Label::set_background(bool v) {
    return change(_background, v);
}

int32_t Label::set_backgroundColor(int32_t v) {
    if (v == _backgroundColor) return v;
    _backgroundColor = v;
    // A hidden background does not show its colour, so only a visible one forces a rebuild;
    // otherwise the next rebuild picks up the stored colour.
    if (_background) {
        _pendingTextChange = true;
        update();
    }
    return v;
}

bool Label::set_shadow(bool v) {
    // Shadow and outline exclude each other: any change of the shadow switches the outline off
    // before the rebuild, and set_outline does the same the other way round.
    if (v != _shadow) _outline = false;
    return change(_shadow, v, true);
}

int32_t Label::set_shadowColor(int32_t v) {
    return change(_shadowColor, v, true);
}
int32_t Label::set_padding(int32_t v) {
    return change(_padding, v);
}
int32_t Label::set_color(int32_t v) {
    return change(_color, v, true);
}
bool Label::set_useColor(bool v) {
    return change(_useColor, v);
}

int32_t Label::setWidth(int32_t w) {
    // Widths below 1 are clamped before the comparison, so setWidth(0) and setWidth(-5) both store
    // and return 1, and neither rebuilds when the width is already 1.
    return change(_fieldWidth, std::max(w, 1));
}

int32_t Label::set_alignment(int32_t v) {
    return change(_alignment, v);
}
bool Label::set_multiLine(bool v) {
    return change(_multiLine, v);
}

bool Label::set_outline(bool v) {
    if (v != _outline) _shadow = false;
    return change(_outline, v, true);
}

int32_t Label::set_outlineColor(int32_t v) {
    return change(_outlineColor, v, true);
}

BitmapFontRef Label::set_font(const BitmapFontRef& v) {
    BitmapFontRef f = v;
    return change(_font, f, true);
}

int32_t Label::set_lineSpacing(int32_t v) {
    if (v != _lineSpacing) {
        _lineSpacing = std::abs(v);
        _pendingTextChange = true;
        update();
    }
    return v;
}

void Label::setAlpha(double v) {
    change(_alpha, v);
}

double Label::set_fontScale(double v) {
    // The absolute value is compared and stored, but the argument is returned: set_fontScale(-2)
    // stores 2 and returns -2, while set_letterSpacing(-2) stores and returns 2.
    change(_fontScale, std::fabs(v), true);
    return v;
}

int32_t Label::set_letterSpacing(int32_t v) {
    return change(_letterSpacing, std::abs(v));
}

bool Label::set_wordWrap(bool v) {
    change(_wordWrap, v);
    return _wordWrap;
}

bool Label::set_fixedWidth(bool v) {
    change(_fixedWidth, v);
    return _fixedWidth;
}

void Label::update() {
    // Each caller in this file sets the pending flag first, so every effective change rebuilds at
    // once; several changes are never batched.
    if (_pendingTextChange) updateBitmapData();
}

int32_t Label::widthOf(const std::string& text) const {
    // Measured with the same letter spacing and font scale that are passed to render, so breaking
    // and alignment use the render's parameters.
    return _font->getTextWidth(text, _letterSpacing, _fontScale);
}

void Label::linesOf(const std::string& paragraph, std::vector<std::string>& lines,
                    int32_t& maxWidth) const {
    // Without a fixed width nothing is broken: the whole paragraph is one line, and only this path
    // can widen maxWidth beyond the field.
    if (!_fixedWidth) {
        lines.push_back(paragraph);
        maxWidth = std::max(maxWidth, widthOf(paragraph));
        return;
    }
    // Suppose a field width of 20 and characters measuring 5 pixels, with word wrap and several
    // lines allowed. For "ab cd", "ab " (15) fits and "ab cd " (30) does not, so "ab" is emitted.
    // The loop restarts on "cd", which is emitted after the loop.
    std::vector<std::string> words = io::split(paragraph, ' ');
    std::string line;
    size_t i = 0;
    bool broken = false;
    // Starts a new line after a break: with several lines allowed the words from `from` on are
    // still to come, otherwise the rest of the paragraph is dropped.
    auto breakAt = [&](size_t from) {
        line.clear();
        if (_multiLine)
            words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(from));
        else
            words.clear();
        i = 0;
        broken = true;
    };
    while (i < words.size()) {
        // broken is reset for each word. After the loop it tells whether the last step was a
        // break, whose line was already emitted or dropped; only otherwise is the open line
        // emitted.
        broken = false;
        const std::string& word = words[i];
        const std::string candidate = line + word + " ";
        // The candidate includes the trailing space, so a word fits only when both it and one
        // space fit.
        if (widthOf(candidate) <= _fieldWidth) {
            line = candidate;
            i += 1;
            continue;
        }
        if (_wordWrap) {
            if (line.empty()) {
                // A word wider than the field is dropped.
                words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                // The line is emitted without its trailing space; breakAt(i) then keeps the
                // current word for the next line.
                lines.push_back(withoutLast(line));
            }
            breakAt(i);
            continue;
        }
        bool overflowed = false;
        // Without word wrap the word is split into characters, and as many as fit stay on this
        // line.
        for (char c : word) {
            if (widthOf(line + c) > _fieldWidth) {
                // The line ends before the character that does not fit; only a trailing space
                // is cut, never a character that fitted.
                lines.push_back(!line.empty() && line.back() == ' ' ? withoutLast(line) : line);
                line.clear();
                // Clearing the words ends the paragraph here even when several lines are allowed,
                // so the rest of the paragraph is cut off.
                words.clear();
                i = 0;
                broken = true;
                overflowed = true;
                break;
            }
            line += c;
        }
        if (!overflowed) {
            // Every character fitted but not the space after the word: the word ends the line,
            // and the next word starts the following one.
            lines.push_back(line);
            breakAt(i + 1);
        }
    }
    // Lines emitted at a break are not measured here; only a paragraph's last line can widen
    // maxWidth.
    if (!broken) {
        std::string last = withoutLast(line);
        maxWidth = std::max(maxWidth, widthOf(last));
        lines.push_back(std::move(last));
    }
}

void Label::updateBitmapData() {
    // With no font, as after destroy, the old drawing stays and the change stays pending.
    if (!_font) return;
    int32_t maxWidth = _fieldWidth;
    std::vector<std::string> lines;
    const int32_t fontHeight = _font->getFontHeight();
    std::vector<std::string> paragraphs = io::split(_text, '\n');
    // Without multiLine only the first paragraph is laid out; resize also supplies one empty
    // paragraph if the split returned none.
    if (!_multiLine) paragraphs.resize(1);
    for (const std::string& p : paragraphs) linesOf(p, lines, maxWidth);

    const auto count = static_cast<int32_t>(lines.size());
    // The widest line, plus padding on both sides, plus one pixel of outline on each side.
    const int32_t width = maxWidth + 2 * _padding + (_outline ? 2 : 0);
    // Take 2 lines, a font height of 10, scale 1.5, shadow on, padding 2 and line spacing 3: h =
    // 30 + 1 = 31, and height = floor(31 + 4) + 3 = 38. The minimum of 1 keeps a label with no
    // lines at least 1 pixel high before padding.
    const double h =
        std::max(1.0, _fontScale * (count * fontHeight) + (_shadow ? 1 : 0) + (_outline ? 2 : 0));
    const double height =
        std::floor(h + 2 * _padding) + (count > 0 ? (count - 1) * _lineSpacing : 0);

    // Clearing first discards the previous background and glyph batch, so each rebuild draws from
    // scratch.
    canvas->clear();
    if (_background) {
        canvas->beginFill(_backgroundColor, _alpha);
        canvas->drawRect(0, 0, width, height);
        canvas->endFill();
    }
    _drawData.clear();
    // Rows are a step apart equal to the scaled font height rounded down, plus the line spacing.
    // In the example above, floor(15) + 3 = 18, so the second row starts 18 pixels below the
    // first.
    const int32_t rowStep =
        static_cast<int32_t>(std::floor(_fontScale * fontHeight)) + _lineSpacing;
    for (int32_t r = 0; r < count; ++r) {
        const std::string& line = lines[static_cast<size_t>(r)];
        const int32_t tw = widthOf(line);
        int32_t ox = 0, oy = 0;
        // Any alignment other than CENTER or RIGHT, LEFT included, leaves the line at the left
        // padding edge. Centring uses the field width when fixed, otherwise the full width with
        // padding and outline: a field of 100 and a line of 37 give floor(31.5) = 31.
        if (_alignment == TextAlign::CENTER) {
            const int32_t field = _fixedWidth ? _fieldWidth : width;
            ox = static_cast<int32_t>(std::floor((field - tw) * 0.5));
        } else if (_alignment == TextAlign::RIGHT) {
            // Against a fixed field the line ends at the field width. Otherwise padding is taken
            // back out of width, leaving maxWidth plus the outline's 2 pixels as the span.
            ox = _fixedWidth ? _fieldWidth - tw : width - tw - 2 * _padding;
        }
        const int32_t top = _padding + r * rowStep;
        // Every pass appends to the shared _drawData, so records appended earlier come earlier in
        // the batch.
        auto render = [&](int32_t color, int32_t x, int32_t y, bool tint) {
            _font->render(_drawData, line, color, _alpha, x, y, _letterSpacing, _fontScale, 0,
                          tint);
        };
        // The outline is the line drawn nine times, at each offset of a 3 by 3 grid including the
        // centre, always tinted. The main text then moves one pixel right and down, into the
        // middle of that grid.
        if (_outline) {
            for (int32_t dy = 0; dy <= 2; ++dy)
                for (int32_t dx = 0; dx <= 2; ++dx)
                    render(_outlineColor, _padding + ox + dx, top + dy, true);
            ox += 1;
            oy = 1;
        }
        // The shadow is appended before the main text, one pixel right of and below it, and is
        // always tinted; the main text is tinted only with useColor.
        if (_shadow) render(_shadowColor, _padding + ox + 1, top + oy + 1, true);
        render(_color, _padding + ox, top + oy, _useColor);
    }
    // No flags are given, so drawText uses BitmapFont::_flags.
    _font->drawText(*canvas, _drawData);
    // Cleared only after a full rebuild, so the early return above leaves the change pending.
    _pendingTextChange = false;
}

namespace {
// Free-function forms of setAlpha and set_font, registered under those method names in place of
// the members; the font property still uses the member setter.
void setAlphaOf(Label& l, double v) {
    l.setAlpha(v);
}
BitmapFontRef setFontOf(Label& l, BitmapFontRef f) {
    return l.set_font(f);
}
}  // namespace

// Registers the label as a sprite subclass with a constructor taking a font. Each property pairs a
// getter with its setter, so writing a property by name rebuilds just as calling the setter does;
// setWidth and setAlpha are methods only.
RT_DEFINE_CLASS(Label, "com.vennic.graphics.fonts.Label", kit::Sprite) {
    c.ctor<BitmapFontRef>();
    c.field("_font", &Label::_font);
    c.field("_text", &Label::_text);
    c.field("_drawData", &Label::_drawData);
    // The label's own Graphics, fetched once: read-only by name.
    c.field("canvas", &Label::canvas);
    c.field("_color", &Label::_color);
    c.field("_useColor", &Label::_useColor);
    c.field("_outline", &Label::_outline);
    c.field("_outlineColor", &Label::_outlineColor);
    c.field("_shadow", &Label::_shadow);
    c.field("_shadowColor", &Label::_shadowColor);
    c.field("_background", &Label::_background);
    c.field("_backgroundColor", &Label::_backgroundColor);
    c.field("_alignment", &Label::_alignment);
    c.field("_padding", &Label::_padding);
    c.field("_lineSpacing", &Label::_lineSpacing);
    c.field("_letterSpacing", &Label::_letterSpacing);
    c.field("_fontScale", &Label::_fontScale);
    c.field("_autoUpperCase", &Label::_autoUpperCase);
    c.field("_wordWrap", &Label::_wordWrap);
    c.field("_fixedWidth", &Label::_fixedWidth);
    c.field("_pendingTextChange", &Label::_pendingTextChange);
    c.field("_fieldWidth", &Label::_fieldWidth);
    c.field("_multiLine", &Label::_multiLine);
    c.field("_alpha", &Label::_alpha);
    c.method("destroy", &Label::destroy);
    c.method("get_text", &Label::get_text);
    c.method("set_text", &Label::set_text);
    c.method("updateBitmapData", &Label::updateBitmapData);
    c.method("update", &Label::update);
    c.method("get_background", &Label::get_background);
    c.method("set_background", &Label::set_background);
    c.method("get_backgroundColor", &Label::get_backgroundColor);
    c.method("set_backgroundColor", &Label::set_backgroundColor);
    c.method("get_shadow", &Label::get_shadow);
    c.method("set_shadow", &Label::set_shadow);
    c.method("get_shadowColor", &Label::get_shadowColor);
    c.method("set_shadowColor", &Label::set_shadowColor);
    c.method("get_padding", &Label::get_padding);
    c.method("set_padding", &Label::set_padding);
    c.method("get_color", &Label::get_color);
    c.method("set_color", &Label::set_color);
    c.method("get_useColor", &Label::get_useColor);
    c.method("set_useColor", &Label::set_useColor);
    c.method("setWidth", &Label::setWidth);
    c.method("get_alignment", &Label::get_alignment);
    c.method("set_alignment", &Label::set_alignment);
    c.method("get_multiLine", &Label::get_multiLine);
    c.method("set_multiLine", &Label::set_multiLine);
    c.method("get_outline", &Label::get_outline);
    c.method("set_outline", &Label::set_outline);
    c.method("get_outlineColor", &Label::get_outlineColor);
    c.method("set_outlineColor", &Label::set_outlineColor);
    c.method("get_font", &Label::get_font);
    c.method("set_font", &setFontOf);
    c.method("get_lineSpacing", &Label::get_lineSpacing);
    c.method("set_lineSpacing", &Label::set_lineSpacing);
    c.method("setAlpha", &setAlphaOf);
    c.method("getAlpha", &Label::getAlpha);
    c.method("get_fontScale", &Label::get_fontScale);
    c.method("set_fontScale", &Label::set_fontScale);
    c.method("get_letterSpacing", &Label::get_letterSpacing);
    c.method("set_letterSpacing", &Label::set_letterSpacing);
    c.method("get_autoUpperCase", &Label::get_autoUpperCase);
    c.method("set_autoUpperCase", &Label::set_autoUpperCase);
    c.method("get_wordWrap", &Label::get_wordWrap);
    c.method("set_wordWrap", &Label::set_wordWrap);
    c.method("get_fixedWidth", &Label::get_fixedWidth);
    c.method("set_fixedWidth", &Label::set_fixedWidth);
    c.method("updateGlyphs", &Label::updateGlyphs);
    c.property("text", &Label::get_text, &Label::set_text);
    c.property("background", &Label::get_background, &Label::set_background);
    c.property("backgroundColor", &Label::get_backgroundColor, &Label::set_backgroundColor);
    c.property("shadow", &Label::get_shadow, &Label::set_shadow);
    c.property("shadowColor", &Label::get_shadowColor, &Label::set_shadowColor);
    c.property("padding", &Label::get_padding, &Label::set_padding);
    c.property("color", &Label::get_color, &Label::set_color);
    c.property("useColor", &Label::get_useColor, &Label::set_useColor);
    c.property("alignment", &Label::get_alignment, &Label::set_alignment);
    c.property("multiLine", &Label::get_multiLine, &Label::set_multiLine);
    c.property("outline", &Label::get_outline, &Label::set_outline);
    c.property("outlineColor", &Label::get_outlineColor, &Label::set_outlineColor);
    c.property("font", &Label::get_font, &Label::set_font);
    c.property("lineSpacing", &Label::get_lineSpacing, &Label::set_lineSpacing);
    c.property("fontScale", &Label::get_fontScale, &Label::set_fontScale);
    c.property("letterSpacing", &Label::get_letterSpacing, &Label::set_letterSpacing);
    c.property("autoUpperCase", &Label::get_autoUpperCase, &Label::set_autoUpperCase);
    c.property("wordWrap", &Label::get_wordWrap, &Label::set_wordWrap);
    c.property("fixedWidth", &Label::get_fixedWidth, &Label::set_fixedWidth);
}

}  // namespace com::vennic::graphics::fonts
