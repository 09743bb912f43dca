#pragma once
// A block of text in a bitmap font shown by a sprite: lines word-wrapped or cut at a field width,
// aligned left, right or centre, with an optional outline or drop shadow, background rectangle,
// padding, line and letter spacing, font scale and opacity. The label rebuilds its drawing (one
// background rectangle and one batch of glyph tiles in its own graphics) whenever a setter
// changes a setting, and only then.

#include <string>
#include <vector>

#include "graphics/fonts/BitmapFont.h"
#include "kit/display/Sprite.h"

namespace com::vennic::graphics::fonts {

class Label : public kit::Sprite {
    RT_CLASS(Label)
public:
    // Without a font the label uses the built-in font stored as "default", made on first use.
    explicit Label(BitmapFontRef font = nullptr);

    BitmapFontRef _font;
    std::string _text;
    int32_t _color = 0;
    bool _useColor = true;
    bool _outline = false;
    int32_t _outlineColor = 0;
    bool _shadow = false;
    int32_t _shadowColor = 0;
    bool _background = false;
    int32_t _backgroundColor = 0xFFFFFF;
    int32_t _alignment = 1;
    int32_t _padding = 0;
    int32_t _lineSpacing = 0;
    int32_t _letterSpacing = 0;
    double _fontScale = 1.0;
    bool _autoUpperCase = false;
    bool _wordWrap = true;
    bool _fixedWidth = true;
    bool _pendingTextChange = false;
    int32_t _fieldWidth = 1;
    bool _multiLine = false;
    double _alpha = 1.0;
    std::vector<double> _drawData;
    const kit::GraphicsRef canvas;

    virtual void destroy() { _font = nullptr; }
    virtual std::string get_text() const { return _text; }
    // A backslash followed by "n" becomes a line break.
    virtual std::string set_text(const std::string& value);
    // Rebuilds the drawing from the text and settings.
    virtual void updateBitmapData();
    // Rebuilds the drawing when a setting changed since the last rebuild.
    virtual void update();
    virtual bool get_background() const { return _background; }
    virtual bool set_background(bool v);
    virtual int32_t get_backgroundColor() const { return _backgroundColor; }
    virtual int32_t set_backgroundColor(int32_t v);
    virtual bool get_shadow() const { return _shadow; }
    virtual bool set_shadow(bool v);
    virtual int32_t get_shadowColor() const { return _shadowColor; }
    virtual int32_t set_shadowColor(int32_t v);
    virtual int32_t get_padding() const { return _padding; }
    virtual int32_t set_padding(int32_t v);
    virtual int32_t get_color() const { return _color; }
    virtual int32_t set_color(int32_t v);
    virtual bool get_useColor() const { return _useColor; }
    virtual bool set_useColor(bool v);
    // Widths below 1 become 1; returns the width used.
    virtual int32_t setWidth(int32_t w);
    virtual int32_t get_alignment() const { return _alignment; }
    virtual int32_t set_alignment(int32_t v);
    virtual bool get_multiLine() const { return _multiLine; }
    virtual bool set_multiLine(bool v);
    virtual bool get_outline() const { return _outline; }
    virtual bool set_outline(bool v);
    virtual int32_t get_outlineColor() const { return _outlineColor; }
    virtual int32_t set_outlineColor(int32_t v);
    virtual BitmapFontRef get_font() const { return _font; }
    virtual BitmapFontRef set_font(const BitmapFontRef& v);
    virtual int32_t get_lineSpacing() const { return _lineSpacing; }
    // Compares the argument, stores its absolute value and returns the argument.
    virtual int32_t set_lineSpacing(int32_t v);
    virtual void setAlpha(double v);
    virtual double getAlpha() const { return _alpha; }
    virtual double get_fontScale() const { return _fontScale; }
    virtual double set_fontScale(double v);
    virtual int32_t get_letterSpacing() const { return _letterSpacing; }
    virtual int32_t set_letterSpacing(int32_t v);
    virtual bool get_autoUpperCase() const { return _autoUpperCase; }
    virtual bool set_autoUpperCase(bool v);
    virtual bool get_wordWrap() const { return _wordWrap; }
    virtual bool set_wordWrap(bool v);
    virtual bool get_fixedWidth() const { return _fixedWidth; }
    virtual bool set_fixedWidth(bool v);
    // A hook of the colour, font, scale, outline and shadow setters; does nothing.
    virtual void updateGlyphs(bool a, bool b, bool c) {}

private:
    // Stores v in field and rebuilds when it differs.
    template <class T>
    T change(T& field, T v, bool glyphs = false);
    int32_t widthOf(const std::string& text) const;
    // Appends the lines of one paragraph; maxWidth grows to the widest last line.
    void linesOf(const std::string& paragraph, std::vector<std::string>& lines,
                 int32_t& maxWidth) const;
};

using LabelRef = std::shared_ptr<Label>;

}  // namespace com::vennic::graphics::fonts
