/*
 * Draws shapes, text and images for scripts from a pen origin (x, y) in physical pixels.
 * translateToScreen, translateToActor, moveTo and translate place that origin. Each draw scales
 * its logical coordinates by scaleX and scaleY, adds them to the origin, and skips silently if any
 * result fails drawable. Shapes go through operation, which brackets them with startGraphics and
 * endGraphics. When drawing relative to a non-HUD actor, the camera offset sits on the origin for
 * the shape only. A polygon keeps that offset from its begin call until endDrawingPolygon.
 */
#include "graphics/G.h"

#include <cmath>

#include "graphics/fonts/BitmapFont.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"
#include "kit/display/Sprite.h"
#include "kit/display/Tilesheet.h"
#include "kit/geom/HeldGeometry.h"
#include "models/Actor.h"
#include "models/EngineLink.h"
#include "models/Font.h"

namespace com::vennic::graphics {

rt::Value G::fontCache;

namespace {

// Physical coordinates and sizes beyond this (or not numbers at all) are not drawn: no screen
// or surface comes near it, and the renderer works in single precision and whole pixels.
constexpr double kMaxCoordinate = 16777216.0;

// NaN and infinities fail std::isfinite, so they are refused along with huge values.
bool drawable(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

// True only if every value given passes.
template <class... D>
bool drawable(double v, D... more) {
    return drawable(v) && drawable(more...);
}

}  // namespace

// scaleX and scaleY take the engine scale once, here; fillPixel reads it afresh on each call.
G::G()
    : defaultFont(std::make_shared<models::Font>(-1, 0, "", true)),
      scaleX(models::engine_link::scale()),
      scaleY(models::engine_link::scale()),
      font(defaultFont) {}

// The camera applies only to actor-relative drawing, and there only for a missing actor or one not
// on the HUD.
bool G::cameraApplies() const {
    return drawActor && (!actor || !actor->isHUD);
}

void G::resetGraphicsSettings() {
    alpha = 1.0;
    strokeSize = 0;
    fillColor = 0;
    strokeColor = 0;
    font = defaultFont;
}

void G::setFont(const std::shared_ptr<models::Font>& f) {
    if (f) font = f;
}

void G::resetFont() {
    font = defaultFont;
}

// cameraOn_ stops a second start from adding the offset twice. The saved amounts let
// finishOperation remove exactly what was added, even if the camera has moved since. A stroke size
// of 0 means no outline.
void G::startGraphics() {
    if (!cameraOn_ && cameraApplies()) {
        cameraDx_ = models::engine_link::cameraX();
        cameraDy_ = models::engine_link::cameraY();
        x += cameraDx_;
        y += cameraDy_;
        cameraOn_ = true;
    }
    if (!graphics) return;
    if (strokeSize == 0)
        graphics->lineStyle();
    else
        graphics->lineStyle(strokeSize, strokeColor, alpha);
}

void G::finishOperation() {
    if (cameraOn_) {
        x -= cameraDx_;
        y -= cameraDy_;
        cameraOn_ = false;
    }
    if (graphics) graphics->lineStyle();
}

void G::endGraphics() {
    finishOperation();
}

// One shape between the start and end of an operation: the command runs after the camera
// offset went onto the origin, inside a fill when asked, and with the stroke unless it is off.
template <class Command>
void G::operation(bool fill, Command&& command, bool stroke) {
    // Every caller checks that graphics is non-null before reaching here.
    startGraphics();
    if (!stroke) graphics->lineStyle();
    if (fill) graphics->beginFill(fillColor, alpha);
    command();
    if (fill) graphics->endFill();
    endGraphics();
}

// Moves the origin by logical units, scaled to physical ones.
void G::translate(double dx, double dy) {
    x += dx * scaleX;
    y += dy * scaleY;
}

// With an actor, the origin first resets to that actor, so calls do not add up. An actor that does
// not move smoothly, at colX 50 with scale 2, gives x = 100 + 20 = 120 for moveTo(10, 5). Actor
// drawing with no actor adds to the current origin instead.
void G::moveTo(double px, double py) {
    if (!drawActor) {
        cameraOn_ = false;
        x = px * scaleX;
        y = py * scaleY;
        return;
    }
    if (actor) translateToActor(actor);
    x += px * scaleX;
    y += py * scaleY;
}

void G::translateToScreen() {
    drawActor = false;
    actor = nullptr;
    cameraOn_ = false;
    x = y = 0;
}

// A smoothly moving actor is placed at its draw position, less half its cache size rounded down,
// less its current offset. drawX 100, cacheWidth 33, no offset and scale 1 give x = 84. Otherwise
// its collision position is used. A null actor still turns actor drawing on but leaves the origin
// as it was.
void G::translateToActor(const std::shared_ptr<models::Actor>& a) {
    drawActor = true;
    actor = a;
    cameraOn_ = false;
    if (!a) return;
    if (a->smoothMove) {
        const double ox = a->currOffset ? a->currOffset->x : 0;
        const double oy = a->currOffset ? a->currOffset->y : 0;
        x = scaleX * (a->drawX - std::floor(a->cacheWidth * 0.5) - ox);
        y = scaleY * (a->drawY - std::floor(a->cacheHeight * 0.5) - oy);
    } else {
        x = a->colX * scaleX;
        y = a->colY * scaleY;
    }
}

// The camera offset is added for this one draw, unless startGraphics already put it on the origin.
// drawData is cleared before the checks, so a skipped draw leaves it empty.
void G::drawString(const std::string& s, double px, double py) {
    if (!font) font = defaultFont;
    double dx = x + px * scaleX, dy = y + py * scaleY;
    if (cameraApplies() && !cameraOn_) {
        dx += models::engine_link::cameraX();
        dy += models::engine_link::cameraY();
    }
    drawData.clear();
    const fonts::BitmapFontRef& bf = font ? font->font : nullptr;
    if (!bf || !graphics || !drawable(dx, dy)) return;
    bf->render(drawData, s, 0, alpha, rt::truncToInt(dx), rt::truncToInt(dy), font->letterSpacing,
               font->fontScale, 0, false);
    bf->drawText(*graphics, drawData);
}

void G::drawLine(double x1, double y1, double x2, double y2) {
    const double ax = x1 * scaleX, ay = y1 * scaleY, bx = x2 * scaleX, by = y2 * scaleY;
    if (!graphics || !drawable(x + ax, y + ay, x + bx, y + by)) return;
    operation(false, [&] {
        graphics->moveTo(x + ax, y + ay);
        graphics->lineTo(x + bx, y + by);
    });
}

// Uses the truncated engine scale rather than scaleX and scaleY. Scale 2 and px 3.7 give fx 7 and
// a 2-pixel side, filled with no outline.
void G::fillPixel(double px, double py) {
    const double scale = models::engine_link::scale();
    const double fx = std::trunc(scale * px), fy = std::trunc(scale * py), side = std::trunc(scale);
    if (!graphics || !drawable(x + fx, y + fy, side)) return;
    operation(
        true, [&] { graphics->drawRect(x + fx, y + fy, side, side); }, false);
}

void G::drawRect(double px, double py, double w, double h) {
    const double sx = px * scaleX, sy = py * scaleY, sw = w * scaleX, sh = h * scaleY;
    if (!graphics || !drawable(x + sx, y + sy, sw, sh)) return;
    operation(false, [&] { graphics->drawRect(x + sx, y + sy, sw, sh); });
}

void G::fillRect(double px, double py, double w, double h) {
    const double sx = px * scaleX, sy = py * scaleY, sw = w * scaleX, sh = h * scaleY;
    if (!graphics || !drawable(x + sx, y + sy, sw, sh)) return;
    operation(true, [&] { graphics->drawRect(x + sx, y + sy, sw, sh); });
}

void G::drawRoundRect(double px, double py, double w, double h, double arc) {
    const double sx = px * scaleX, sy = py * scaleY, sw = w * scaleX, sh = h * scaleY;
    if (!graphics || !drawable(x + sx, y + sy, sw, sh, arc)) return;
    // The corner arc is passed unscaled.
    operation(false, [&] { graphics->drawRoundRect(x + sx, y + sy, sw, sh, arc, arc); });
}

void G::fillRoundRect(double px, double py, double w, double h, double arc) {
    const double sx = px * scaleX, sy = py * scaleY, sw = w * scaleX, sh = h * scaleY;
    if (!graphics || !drawable(x + sx, y + sy, sw, sh, arc)) return;
    operation(true, [&] { graphics->drawRoundRect(x + sx, y + sy, sw, sh, arc, arc); });
}

void G::drawCircle(double cx, double cy, double r) {
    // The radius scales by scaleX only.
    const double sx = cx * scaleX, sy = cy * scaleY, sr = r * scaleX;
    if (!graphics || !drawable(x + sx, y + sy, sr)) return;
    operation(false, [&] { graphics->drawCircle(x + sx, y + sy, sr); });
}

void G::fillCircle(double cx, double cy, double r) {
    const double sx = cx * scaleX, sy = cy * scaleY, sr = r * scaleX;
    if (!graphics || !drawable(x + sx, y + sy, sr)) return;
    operation(true, [&] { graphics->drawCircle(x + sx, y + sy, sr); });
}

// The operation opened here ends in endDrawingPolygon, so the camera offset stays on the origin
// for every point in between.
void G::beginPolygon(bool outline) {
    // A polygon left open by an earlier begin is abandoned: its camera offset comes off first.
    if (cameraOn_) finishOperation();
    drawPoly = outline;
    startGraphics();
    if (graphics) graphics->moveTo(x, y);
    pointCounter = 0;
}

void G::beginFillPolygon() {
    beginPolygon(false);
}

void G::beginDrawPolygon() {
    beginPolygon(true);
}

// The first point opens the path, and for a filled polygon also the fill. It is stored without the
// origin, so closing uses the origin as it is at that time. A point that fails the check is
// dropped and not counted.
void G::addPointToPolygon(double px, double py) {
    const double sx = px * scaleX, sy = py * scaleY;
    if (!graphics || !drawable(x + sx, y + sy)) return;
    if (pointCounter == 0) {
        firstX = sx;
        firstY = sy;
        graphics->moveTo(x + sx, y + sy);
        if (!drawPoly) graphics->beginFill(fillColor, alpha);
    }
    pointCounter += 1;
    graphics->lineTo(x + sx, y + sy);
}

// Two or more points close back to the first. Either way the count returns to 0 and the camera
// offset comes off.
void G::endDrawingPolygon() {
    if (graphics && pointCounter >= 2) {
        graphics->lineTo(x + firstX, y + firstY);
        if (!drawPoly) graphics->endFill();
    } else if (graphics && pointCounter == 1 && !drawPoly) {
        // One point opened a fill that covers nothing; it is closed so that it does not swallow
        // the next shape.
        graphics->endFill();
    }
    pointCounter = 0;
    finishOperation();
}

void G::drawImage(const std::shared_ptr<kit::BitmapData>& img, double px, double py, double angle,
                  const kit::MatrixRef&) {
    if (!img || !canvas) return;
    const double sx = px * scaleX, sy = py * scaleY;
    rect.setTo(0, 0, img->width(), img->height());
    double ax = x + sx, ay = y + sy;
    if (cameraApplies() && !cameraOn_) {
        ax += models::engine_link::cameraX();
        ay += models::engine_link::cameraY();
    }
    point.setTo(ax, ay);
    // rect and point are already updated here, so they hold the last request even when it is
    // skipped.
    if (!drawable(ax, ay) || std::isnan(angle)) return;
    // A tile sheet is made per image; drawing the same image again reuses it, as its one tile
    // still covers the whole image.
    if (!imageSheet_ || imageSheet_->image() != img || imageSheet_->tile(0)->w != rect.width ||
        imageSheet_->tile(0)->h != rect.height) {
        imageSheet_ = std::make_shared<kit::Tilesheet>(img);
        imageSheet_->addTileRect(rect, point2);
    }
    // The tile data is x, y, tile 0, then the angle only when it is not 0, then alpha. The flags
    // tell drawTiles which entries are present, so the order must match them.
    data.clear();
    data.push_back(point.x);
    data.push_back(point.y);
    data.push_back(0);
    int32_t flags = kit::Tilesheet::TILE_ALPHA;
    if (angle != 0) {
        data.push_back(angle);
        flags |= kit::Tilesheet::TILE_ROTATION;
    }
    data.push_back(alpha);
    imageSheet_->drawTiles(*canvas->graphics, std::span<const double>(data),
                           models::engine_link::antialias(), flags);
}

// The alpha is shifted into the top byte and added to rgb in unsigned arithmetic. rgb 0x00FF00
// with a 255 gives 0xFF00FF00, which reads back negative as int32_t.
int32_t G::toARGB(int32_t rgb, int32_t a) const {
    return static_cast<int32_t>(static_cast<uint32_t>(rgb) + (static_cast<uint32_t>(a) << 24));
}

namespace {
// By-name forms whose native arguments are not plain values.
void drawImageOf(G& g, kit::BitmapDataRef img, double px, double py, double angle,
                 kit::MatrixRef matrix) {
    g.drawImage(img, px, py, angle, matrix);
}
void setFontOf(G& g, std::shared_ptr<models::Font> f) {
    g.setFont(f);
}
void translateToActorOf(G& g, std::shared_ptr<models::Actor> a) {
    g.translateToActor(a);
}
}  // namespace

// point2 is read-only by name, and fontCache is one value shared by every G.
RT_DEFINE_CLASS(G, "com.vennic.graphics.G", rt::Object) {
    c.ctor<>();
    c.field("defaultFont", &G::defaultFont);
    c.field("graphics", &G::graphics);
    c.field("canvas", &G::canvas);
    c.field("x", &G::x);
    c.field("y", &G::y);
    c.field("scaleX", &G::scaleX);
    c.field("scaleY", &G::scaleY);
    c.field("alpha", &G::alpha);
    c.field("blendMode", &G::blendMode);
    c.field("strokeSize", &G::strokeSize);
    c.field("fillColor", &G::fillColor);
    c.field("strokeColor", &G::strokeColor);
    c.field("font", &G::font);
    c.field("fontData", &G::fontData);
    c.field("mtx", &G::mtx);
    // The scratch rectangles and point are held by value.
    c.field("rect", &kit::heldGeometry<G, kit::Rectangle, &G::rect>,
            &kit::setHeldGeometry<G, kit::Rectangle, &G::rect>);
    c.field("rect2", &kit::heldGeometry<G, kit::Rectangle, &G::rect2>,
            &kit::setHeldGeometry<G, kit::Rectangle, &G::rect2>);
    c.field("point", &kit::heldGeometry<G, kit::Point, &G::point>,
            &kit::setHeldGeometry<G, kit::Point, &G::point>);
    c.property("point2", [](G& g) { return g.point2; });
    c.field("data", &G::data);
    c.field("drawPoly", &G::drawPoly);
    c.field("pointCounter", &G::pointCounter);
    c.field("firstX", &G::firstX);
    c.field("firstY", &G::firstY);
    c.field("drawActor", &G::drawActor);
    c.field("actor", &G::actor);
    c.field("drawData", &G::drawData);
    c.staticField("fontCache", &G::fontCache);
    c.method("resetGraphicsSettings", &G::resetGraphicsSettings);
    c.method("setFont", &setFontOf);
    c.method("startGraphics", &G::startGraphics);
    c.method("endGraphics", &G::endGraphics);
    c.method("translate", &G::translate);
    c.method("moveTo", &G::moveTo);
    c.method("translateToScreen", &G::translateToScreen);
    c.method("translateToActor", &translateToActorOf);
    c.method("drawString", &G::drawString);
    c.method("drawLine", &G::drawLine);
    c.method("fillPixel", &G::fillPixel);
    c.method("drawRect", &G::drawRect);
    c.method("fillRect", &G::fillRect);
    c.method("drawRoundRect", &G::drawRoundRect);
    c.method("fillRoundRect", &G::fillRoundRect);
    c.method("drawCircle", &G::drawCircle);
    c.method("fillCircle", &G::fillCircle);
    c.method("beginFillPolygon", &G::beginFillPolygon);
    c.method("endDrawingPolygon", &G::endDrawingPolygon);
    c.method("beginDrawPolygon", &G::beginDrawPolygon);
    c.method("addPointToPolygon", &G::addPointToPolygon);
    c.method("drawImage", &drawImageOf);
    c.method("toARGB", &G::toARGB);
    c.method("resetFont", &G::resetFont);
}

}  // namespace com::vennic::graphics
