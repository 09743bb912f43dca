#pragma once
// An invisible area of a scene that keeps track of the actors inside it and tells its listeners
// when an actor enters or leaves and where the mouse is. In physics mode its shapes are sensor
// fixtures of a sleeping body and the world's contact listener reports what touches them; in the
// simple mode it is a non-solid hitbox in the region group and the moving actors report
// themselves. Events are queued and delivered once per fixed step by innerUpdate: all enters of a
// step (last in, first out) before all its exits.

#include <vector>

#include "kit/geom/Rectangle.h"
#include "models/Actor.h"

namespace com::vennic::models {

class Region : public Actor {
    RT_CLASS(Region)
public:
    using ShapeRef = std::shared_ptr<physics2d::collision::shapes::P2Shape>;
    using ShapeList = std::vector<ShapeRef>;

    static constexpr int32_t UNSET_ID = -1;

    // x and y in physics units; without physics the shape list may be empty and simpleBounds
    // gives the size in pixels.
    Region(Engine* engine, double x, double y, const ShapeList& shapes,
           kit::RectangleRef simpleBounds);

    bool isCircle = false;
    rt::IntMapRef containedActors;  // id -> id of the actors inside
    ShapeRef copy;
    kit::RectangleRef simpleBounds;
    double regionWidth = 0, regionHeight = 0;
    double originalWidth = 0, originalHeight = 0;
    rt::ListRef whenActorEntersListeners, whenActorExitsListeners;
    std::vector<ActorRef> justAdded, justRemoved;

    virtual bool containsActor(const ActorRef& a) const;
    virtual rt::IntMapRef getContainedActors() const { return containedActors; }
    virtual void addActor(const ActorRef& a);
    virtual void removeActor(const ActorRef& a);
    virtual void resetSize() { setRegionSize(originalWidth, originalHeight); }
    virtual void setRegionDiameter(double d) { setRegionSize(d, d); }
    virtual void setRegionSize(double w, double h);

    void innerUpdate(double elapsedTime, bool flag) override;
    void follow(const ActorRef& a) override;
    double getWidth() const override { return regionWidth; }
    double getHeight() const override { return regionHeight; }
    bool isMouseOver() override;
    void setLocation(double x, double y) override;
    void destroy() override;

    // Contact listener entry points.
    void addActor(physics2d::dynamics::P2ContactOwner* actor) override;
    void removeActor(physics2d::dynamics::P2ContactOwner* actor) override;

    // Shared with terrain regions: adds the shapes after the first as fixtures of the body (the
    // first is already one) and measures the whole, in pixels rounded to whole pixels; a circle
    // measures its diameter. False for an empty list or another kind of shape.
    static bool measureShapes(Actor& owner, const ShapeList& shapes, bool sensor,
                              int32_t fixtureGroup, bool& isCircle, double& width, double& height);
    // Puts the body to sleep, lets it sleep and makes it ignore gravity.
    static void quietBody(Actor& owner);
    // Replaces every fixture of the body by one of a box w x h or a circle of diameter w (pixels);
    // false without a body or fixtures.
    static bool replaceFixtures(Actor& owner, bool circle, double w, double h, bool sensor,
                                int32_t group, double friction, double density);

private:
    // The actors whose ids are in containedActors, so that one that has left the scene can still
    // be told to leave.
    rt::OrderedTable<int32_t, std::weak_ptr<Actor>> members_;
};

using RegionRef = std::shared_ptr<Region>;

}  // namespace com::vennic::models
