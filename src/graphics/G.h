#pragma once
// The drawing object handed to drawing listeners: where shapes and text go (graphics), the sprite
// whose drawing receives images (canvas), the origin of the drawing in physical pixels (x, y) and
// the current drawing style. The engine points it at its targets before each group of listeners
// and resets the style.
//
// Positions given to the operations are logical pixels: x values are multiplied by scaleX, y
// values by scaleY, and the result is added to the origin. While the origin follows an actor that
// is not on the HUD, the camera offset is added to it for the length of one operation (or of an
// open polygon) and taken off again afterwards.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/display/BlendMode.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"
#include "rt/Runtime.h"

namespace kit {
class BitmapData;
class Graphics;
class Sprite;
class Tilesheet;
}  // namespace kit

namespace com::vennic::models {
class Actor;
class Font;
}  // namespace com::vennic::models

namespace com::vennic::graphics {

class G : public rt::Object {
    RT_CLASS(G)
public:
    // Loads the built-in font; the scale is the engine's asset scale.
    G();

    std::shared_ptr<models::Font> defaultFont;
    std::shared_ptr<kit::Graphics> graphics;
    std::shared_ptr<kit::Sprite> canvas;
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double alpha = 1;
    // Kept for scripts; no operation applies it.
    std::string blendMode = kit::BlendMode::NORMAL;
    int32_t strokeSize = 0;
    int32_t fillColor = 0;
    int32_t strokeColor = 0;
    std::shared_ptr<models::Font> font;
    rt::Value fontData;
    kit::MatrixRef mtx;
    kit::Rectangle rect;
    kit::Rectangle rect2;
    kit::Point point;
    const kit::PointRef point2 = std::make_shared<kit::Point>(0, 0);
    std::vector<double> data = {0, 0, 0};
    bool drawPoly = false;
    int32_t pointCounter = 0;
    double firstX = 0, firstY = 0;
    bool drawActor = false;
    std::shared_ptr<models::Actor> actor;
    std::vector<double> drawData;

    static rt::Value fontCache;

    virtual void resetGraphicsSettings();
    virtual void setFont(const std::shared_ptr<models::Font>& f);
    virtual void startGraphics();
    virtual void endGraphics();
    virtual void translate(double dx, double dy);
    virtual void moveTo(double px, double py);
    virtual void translateToScreen();
    virtual void translateToActor(const std::shared_ptr<models::Actor>& a);
    virtual void drawString(const std::string& s, double px, double py);
    virtual void drawLine(double x1, double y1, double x2, double y2);
    virtual void fillPixel(double px, double py);
    virtual void drawRect(double px, double py, double w, double h);
    virtual void fillRect(double px, double py, double w, double h);
    virtual void drawRoundRect(double px, double py, double w, double h, double arc);
    virtual void fillRoundRect(double px, double py, double w, double h, double arc);
    virtual void drawCircle(double cx, double cy, double r);
    virtual void fillCircle(double cx, double cy, double r);
    virtual void beginFillPolygon();
    virtual void endDrawingPolygon();
    virtual void beginDrawPolygon();
    virtual void addPointToPolygon(double px, double py);
    // The whole image with its top left at (px, py), turned by angle (radians) about that
    // corner. The matrix is accepted and not used.
    virtual void drawImage(const std::shared_ptr<kit::BitmapData>& img, double px, double py,
                           double angle = 0, const kit::MatrixRef& matrix = nullptr);
    // rgb + a * 2^24 in wrapping 32-bit arithmetic (an addition, not a bitwise or).
    virtual int32_t toARGB(int32_t rgb, int32_t a) const;
    virtual void resetFont();

private:
    bool cameraApplies() const;
    // Removes the camera offset a started operation added and turns the line off; a second call
    // does nothing, so an operation that stopped early and then ended still leaves the origin
    // right.
    void finishOperation();
    void beginPolygon(bool outline);
    template <class Command>
    void operation(bool fill, Command&& command, bool stroke = true);

    bool cameraOn_ = false;  // the camera offset is on the origin now
    double cameraDx_ = 0, cameraDy_ = 0;
    std::shared_ptr<kit::Tilesheet> imageSheet_;  // the tile sheet of the last image drawn
};

}  // namespace com::vennic::graphics
