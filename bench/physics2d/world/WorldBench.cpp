// The same scenes in this engine and in the peer library, side by side: same time step (0.01 s),
// same gravity, shapes, densities and friction, sleeping off, comparable iteration counts (this
// engine 3 velocity + 3 position passes, the peer 3 and 6 solver iterations). The report printed
// before the Google Benchmark runs gives the mean and worst CPU time per step for each engine (the
// thread's own time, so other work on a shared machine does not count), their ratio and a quality
// figure per scene; the benchmarks then measure steady-state steps, with
// heap allocations per step for this engine.

#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"

namespace {

constexpr double kDt = 0.01;
constexpr double kGravity = 10;
constexpr double kFriction = 0.6;

struct Pos {
    double x, y, a;
};

// What a scene needs of an engine.
class Adapter {
public:
    virtual ~Adapter() = default;
    virtual const char* name() const = 0;
    virtual int addStaticBox(double x, double y, double hx, double hy) = 0;
    // A static floor of straight segments through the points, each joined to its neighbours.
    virtual void addStaticPath(const std::vector<Pos>& points) = 0;
    virtual int addBox(double x, double y, double hx, double hy) = 0;
    virtual int addCircle(double x, double y, double r) = 0;
    // Joins two bodies (or a body and the static world when a < 0) at a world point.
    virtual void addHinge(int a, int b, double x, double y) = 0;
    virtual void step() = 0;
    virtual Pos position(int body) const = 0;
};

class EngineAdapter : public Adapter {
public:
    EngineAdapter() : world_(physics2d::common::math::P2Vec2(0, kGravity), false) {}
    const char* name() const override { return "this engine"; }
    int addStaticBox(double x, double y, double hx, double hy) override {
        return add(physics2d::dynamics::P2Body::p2_staticBody, x, y, box(hx, hy), 0);
    }
    void addStaticPath(const std::vector<Pos>& points) override {
        using physics2d::common::math::P2Vec2;
        physics2d::dynamics::P2BodyDef bd;
        physics2d::dynamics::P2Body* b = world_.createBody(bd);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            physics2d::collision::shapes::P2EdgeShape e(P2Vec2(points[i].x, points[i].y),
                                                        P2Vec2(points[i + 1].x, points[i + 1].y));
            if (i > 0) {
                e.m_v0.set(points[i - 1].x, points[i - 1].y);
                e.m_hasVertex0 = true;
            }
            if (i + 2 < points.size()) {
                e.m_v3.set(points[i + 2].x, points[i + 2].y);
                e.m_hasVertex3 = true;
            }
            physics2d::dynamics::P2FixtureDef fd;
            fd.shape = &e;
            fd.friction = kFriction;
            b->createFixture(fd);
        }
    }
    int addBox(double x, double y, double hx, double hy) override {
        return add(physics2d::dynamics::P2Body::p2_dynamicBody, x, y, box(hx, hy), 1);
    }
    int addCircle(double x, double y, double r) override {
        physics2d::collision::shapes::P2CircleShape c(r);
        return add(physics2d::dynamics::P2Body::p2_dynamicBody, x, y, c, 1);
    }
    void addHinge(int a, int b, double x, double y) override {
        physics2d::dynamics::joints::P2RevoluteJointDef def;
        def.initialize(a < 0 ? world_.getGroundBody() : bodies_[a], bodies_[b],
                       physics2d::common::math::P2Vec2(x, y));
        world_.createJoint(def);
    }
    void step() override {
        world_.step(kDt, 3, 3);
        world_.clearForces();
    }
    Pos position(int i) const override {
        return {bodies_[i]->getPosition().x, bodies_[i]->getPosition().y, bodies_[i]->getAngle()};
    }

private:
    static physics2d::collision::shapes::P2PolygonShape box(double hx, double hy) {
        return physics2d::collision::shapes::P2PolygonShape::asBox(hx, hy);
    }
    int add(int type, double x, double y, const physics2d::collision::shapes::P2Shape& shape,
            double density) {
        physics2d::dynamics::P2BodyDef bd;
        bd.type = type;
        bd.position.set(x, y);
        bd.allowSleep = false;
        physics2d::dynamics::P2Body* b = world_.createBody(bd);
        physics2d::dynamics::P2FixtureDef fd;
        fd.shape = &shape;
        fd.density = density;
        fd.friction = kFriction;
        b->createFixture(fd);
        bodies_.push_back(b);
        return static_cast<int>(bodies_.size()) - 1;
    }
    physics2d::dynamics::P2World world_;
    std::vector<physics2d::dynamics::P2Body*> bodies_;
};

// The peer with its solver iteration count: 3 (as many velocity passes as this engine makes) or
// 6 (as many passes in all, velocity and position together).
template <int Iterations>
class PeerAdapter : public Adapter {
public:
    PeerAdapter() : space_(cpSpaceNew()) {
        cpSpaceSetGravity(space_, cpv(0, kGravity));
        cpSpaceSetIterations(space_, Iterations);
        cpSpaceSetCollisionSlop(space_, 0.005);
    }
    ~PeerAdapter() override {
        for (cpConstraint* c : constraints_) {
            cpSpaceRemoveConstraint(space_, c);
            cpConstraintFree(c);
        }
        for (cpShape* s : shapes_) {
            cpSpaceRemoveShape(space_, s);
            cpShapeFree(s);
        }
        for (cpBody* b : bodies_) {
            if (cpBodyGetType(b) != CP_BODY_TYPE_STATIC) cpSpaceRemoveBody(space_, b);
            if (b != cpSpaceGetStaticBody(space_)) cpBodyFree(b);
        }
        cpSpaceFree(space_);
    }
    const char* name() const override {
        return Iterations == 3 ? "peer (3 iterations)" : "peer (6 iterations)";
    }
    int addStaticBox(double x, double y, double hx, double hy) override {
        cpBody* body = cpBodyNewStatic();
        cpBodySetPosition(body, cpv(x, y));
        return add(body, cpBoxShapeNew(body, 2 * hx, 2 * hy, 0), false);
    }
    void addStaticPath(const std::vector<Pos>& points) override {
        cpBody* body = cpSpaceGetStaticBody(space_);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            cpVect a = cpv(points[i].x, points[i].y), b = cpv(points[i + 1].x, points[i + 1].y);
            cpShape* s = cpSegmentShapeNew(body, a, b, 0);
            cpVect prev = i > 0 ? cpv(points[i - 1].x, points[i - 1].y) : a;
            cpVect next = i + 2 < points.size() ? cpv(points[i + 2].x, points[i + 2].y) : b;
            cpSegmentShapeSetNeighbors(s, prev, next);
            cpShapeSetFriction(s, kFriction);
            cpSpaceAddShape(space_, s);
            shapes_.push_back(s);
        }
    }
    int addBox(double x, double y, double hx, double hy) override {
        double m = 4 * hx * hy;
        cpBody* body = cpBodyNew(m, cpMomentForBox(m, 2 * hx, 2 * hy));
        cpBodySetPosition(body, cpv(x, y));
        return add(body, cpBoxShapeNew(body, 2 * hx, 2 * hy, 0), true);
    }
    int addCircle(double x, double y, double r) override {
        double m = M_PI * r * r;
        cpBody* body = cpBodyNew(m, cpMomentForCircle(m, 0, r, cpvzero));
        cpBodySetPosition(body, cpv(x, y));
        return add(body, cpCircleShapeNew(body, r, cpvzero), true);
    }
    void addHinge(int a, int b, double x, double y) override {
        cpBody* ba = a < 0 ? cpSpaceGetStaticBody(space_) : bodies_[a];
        cpConstraint* c = cpPivotJointNew(ba, bodies_[b], cpv(x, y));
        cpSpaceAddConstraint(space_, c);
        constraints_.push_back(c);
    }
    void step() override { cpSpaceStep(space_, kDt); }
    Pos position(int i) const override {
        cpVect p = cpBodyGetPosition(bodies_[i]);
        return {p.x, p.y, cpBodyGetAngle(bodies_[i])};
    }

private:
    int add(cpBody* body, cpShape* shape, bool dynamic) {
        if (dynamic)
            cpSpaceAddBody(space_, body);
        else
            cpSpaceAddBody(space_, body);
        cpShapeSetFriction(shape, kFriction);
        cpSpaceAddShape(space_, shape);
        bodies_.push_back(body);
        shapes_.push_back(shape);
        return static_cast<int>(bodies_.size()) - 1;
    }
    cpSpace* space_;
    std::vector<cpBody*> bodies_;
    std::vector<cpShape*> shapes_;
    std::vector<cpConstraint*> constraints_;
};

// A scene: builds itself through an adapter and judges the result.
struct Scene {
    std::string name;
    std::vector<int> watched;  // bodies the quality figure looks at
    std::vector<Pos> start;
    virtual ~Scene() = default;
    virtual void build(Adapter& a) = 0;
    virtual std::string quality(const Adapter& a) const = 0;
};

struct Pyramid : Scene {
    int rows;
    explicit Pyramid(int n) : rows(n) { name = "pyramid " + std::to_string(n) + " rows"; }
    void build(Adapter& a) override {
        a.addStaticBox(0, 0.5, rows, 0.5);
        watched.clear();
        start.clear();
        for (int r = 0; r < rows; ++r) {
            for (int i = 0; i < rows - r; ++i) {
                double x = (i - (rows - r - 1) / 2.0) * 1.1;
                double y = -(0.505 + 1.005 * r);
                watched.push_back(a.addBox(x, y, 0.5, 0.5));
                start.push_back({x, y, 0});
            }
        }
    }
    std::string quality(const Adapter& a) const override {
        double worst = 0;
        for (size_t i = 0; i < watched.size(); ++i) {
            Pos p = a.position(watched[i]);
            worst = std::max(worst, std::hypot(p.x - start[i].x, p.y - start[i].y));
        }
        Pos top = a.position(watched.back());
        double topDrift = std::hypot(top.x - start.back().x, top.y - start.back().y);
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s, top drift %.4f, largest drift %.4f",
                      worst < 0.5 ? "standing" : "collapsed", topDrift, worst);
        return buf;
    }
};

struct CircleBin : Scene {
    int count;
    explicit CircleBin(int n) : count(n) { name = std::to_string(n) + " circles into a bin"; }
    void build(Adapter& a) override {
        // A 40 x 40 container: floor at y = 0, walls at x = -20 and 20, open at the top (y = -40).
        a.addStaticBox(0, 0.5, 21, 0.5);
        a.addStaticBox(-20.5, -20, 0.5, 20);
        a.addStaticBox(20.5, -20, 0.5, 20);
        std::mt19937 rng(1234);
        std::uniform_real_distribution<double> jitter(-0.05, 0.05);
        watched.clear();
        const int cols = 50;
        for (int i = 0; i < count; ++i) {
            int c = i % cols, r = i / cols;
            double x = -19.5 + c * 0.78 + jitter(rng);
            double y = -1.0 - r * 0.6 + jitter(rng);
            watched.push_back(a.addCircle(x, y, 0.25));
        }
    }
    std::string quality(const Adapter& a) const override {
        int escaped = 0;
        for (int b : watched) {
            Pos p = a.position(b);
            if (p.x < -20 || p.x > 20 || p.y > 0 || !std::isfinite(p.x)) ++escaped;
        }
        return std::to_string(escaped) + " escaped";
    }
};

struct Chains : Scene {
    int chains, links;
    Chains(int c, int l) : chains(c), links(l) {
        name = std::to_string(c) + " chains of " + std::to_string(l) + " hinged links";
    }
    void build(Adapter& a) override {
        watched.clear();
        start.clear();
        for (int c = 0; c < chains; ++c) {
            double x0 = c * 3.0;
            int prev = -1;
            for (int l = 0; l < links; ++l) {
                double x = x0 + 0.5 + l * 1.0;
                int b = a.addBox(x, -30, 0.5, 0.125);
                a.addHinge(prev, b, x - 0.5, -30);
                prev = b;
                watched.push_back(b);
            }
        }
    }
    std::string quality(const Adapter& a) const override {
        // Largest gap between the ends of neighbouring links.
        double worst = 0;
        for (int c = 0; c < chains; ++c) {
            for (int l = 1; l < links; ++l) {
                Pos p = a.position(watched[c * links + l - 1]);
                Pos q = a.position(watched[c * links + l]);
                double ex = p.x + 0.5 * std::cos(p.a), ey = p.y + 0.5 * std::sin(p.a);
                double sx = q.x - 0.5 * std::cos(q.a), sy = q.y - 0.5 * std::sin(q.a);
                worst = std::max(worst, std::hypot(ex - sx, ey - sy));
            }
        }
        char buf[64];
        std::snprintf(buf, sizeof buf, "largest joint gap %.4f", worst);
        return buf;
    }
};

// Stresses the broad phase: many small boxes rain into a wide bin whose floor is a bumpy path of
// edges, so pairs keep appearing and vanishing while the heap settles.
struct BoxRain : Scene {
    int count;
    explicit BoxRain(int n) : count(n) { name = std::to_string(n) + " boxes onto uneven edges"; }
    void build(Adapter& a) override {
        // An 80 wide bin: walls at x = -40 and 40 up to y = -30, a floor of 1-long segments
        // whose heights wander between 0 and -0.6.
        std::vector<Pos> floor;
        for (int i = 0; i <= 80; ++i) {
            double x = -40.0 + i;
            floor.push_back({x, -0.3 - 0.3 * std::sin(0.7 * i) * std::cos(0.23 * i), 0});
        }
        a.addStaticPath(floor);
        a.addStaticBox(-40.5, -15, 0.5, 15);
        a.addStaticBox(40.5, -15, 0.5, 15);
        std::mt19937 rng(4321);
        std::uniform_real_distribution<double> jitter(-0.05, 0.05);
        watched.clear();
        const int cols = 100;
        for (int i = 0; i < count; ++i) {
            int c = i % cols, r = i / cols;
            double x = -39.4 + c * 0.79 + jitter(rng);
            double y = -2.0 - r * 0.7 + jitter(rng);
            watched.push_back(a.addBox(x, y, 0.2, 0.2));
        }
    }
    std::string quality(const Adapter& a) const override {
        int escaped = 0;
        for (int b : watched) {
            Pos p = a.position(b);
            if (p.x < -40 || p.x > 40 || p.y > 0 || !std::isfinite(p.x)) ++escaped;
        }
        return std::to_string(escaped) + " escaped";
    }
};

std::unique_ptr<Scene> makeScene(int id) {
    switch (id) {
        case 0:
            return std::make_unique<Pyramid>(20);
        case 1:
            return std::make_unique<Pyramid>(40);
        case 2:
            return std::make_unique<CircleBin>(1000);
        case 3:
            return std::make_unique<Chains>(5, 20);
        default:
            return std::make_unique<BoxRain>(2000);
    }
}
constexpr int kSceneCount = 5;

struct Timing {
    double mean, worst;
    std::string quality;
};

// The calling thread's CPU time in microseconds.
double cpuMicros() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec * 1e-3;
}

Timing measure(Adapter& a, Scene& s, int steps) {
    s.build(a);
    double total = 0, worst = 0;
    for (int i = 0; i < steps; ++i) {
        double t0 = cpuMicros();
        a.step();
        double us = cpuMicros() - t0;
        total += us;
        worst = std::max(worst, us);
    }
    return {total / steps, worst, s.quality(a)};
}

// Each library first runs a few steps of the small pyramid unmeasured: the first steps in a fresh
// process load code pages and bind library calls, a cost that would otherwise fall on whichever
// library the table runs first.
void warmUp() {
    const int steps = 50;
    {
        EngineAdapter a;
        measure(a, *makeScene(0), steps);
    }
    {
        PeerAdapter<3> a;
        measure(a, *makeScene(0), steps);
    }
    {
        PeerAdapter<6> a;
        measure(a, *makeScene(0), steps);
    }
}

void printReport() {
    const int steps = 1000;  // 10 simulated seconds
    const int kRounds = 3;
    warmUp();
    std::printf(
        "Side by side, %d steps of %.2f s each (CPU times per step in microseconds, best of %d "
        "rounds)\n",
        steps, kDt, kRounds);
    std::printf("%-32s %9s %9s | %9s %9s %6s %6s | %9s %9s %6s\n", "scene", "mean", "worst",
                "peer3", "worst", "ratio", "worst", "peer6", "worst", "ratio");
    for (int id = 0; id < kSceneCount; ++id) {
        // Three rounds, each library in turn within a round; each column keeps its best round
        // (the least disturbed by the rest of the machine). The quality lines are the same every
        // round: the runs are deterministic.
        Timing mine, peer3, peer6;
        auto keepBest = [](Timing& best, const Timing& t, int round) {
            if (round == 0) {
                best = t;
                return;
            }
            best.mean = std::min(best.mean, t.mean);
            best.worst = std::min(best.worst, t.worst);
        };
        for (int round = 0; round < kRounds; ++round) {
            {
                EngineAdapter a;
                auto s = makeScene(id);
                keepBest(mine, measure(a, *s, steps), round);
            }
            {
                PeerAdapter<3> a;
                auto s = makeScene(id);
                keepBest(peer3, measure(a, *s, steps), round);
            }
            {
                PeerAdapter<6> a;
                auto s = makeScene(id);
                keepBest(peer6, measure(a, *s, steps), round);
            }
        }
        std::printf("%-32s %9.1f %9.1f | %9.1f %9.1f %6.2f %6.2f | %9.1f %9.1f %6.2f\n",
                    makeScene(id)->name.c_str(), mine.mean, mine.worst, peer3.mean, peer3.worst,
                    mine.mean / peer3.mean, mine.worst / peer3.worst, peer6.mean, peer6.worst,
                    mine.mean / peer6.mean);
        std::printf("    quality: this engine %s; peer(3) %s; peer(6) %s\n", mine.quality.c_str(),
                    peer3.quality.c_str(), peer6.quality.c_str());
    }
    std::printf(
        "ratio = this engine's mean time per step / the peer's (below 1: this engine is faster); "
        "the\n"
        "worst column beside it is the same for the worst single step\n");
    std::fflush(stdout);
}

template <class A>
void BM_Step(benchmark::State& state) {
    A a;
    auto scene = makeScene(static_cast<int>(state.range(0)));
    scene->build(a);
    for (int i = 0; i < 300; ++i) a.step();  // settle, let every buffer reach its size
    AllocCounter allocs;
    for (auto _ : state) a.step();
    state.counters["allocs/step"] = allocs.perIteration(state);
    state.SetLabel(scene->name);
}
BENCHMARK_TEMPLATE(BM_Step, EngineAdapter)
    ->DenseRange(0, kSceneCount - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Step, PeerAdapter<3>)
    ->DenseRange(0, kSceneCount - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Step, PeerAdapter<6>)
    ->DenseRange(0, kSceneCount - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The side-by-side report runs unless the run is narrowed to some benchmarks by a filter
    // (then only those run); --benchmark_filter=NONE prints the report alone.
    bool report = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--benchmark_filter=", 0) == 0 && arg != "--benchmark_filter=NONE")
            report = false;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (report) printReport();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
