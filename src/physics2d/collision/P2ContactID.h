#pragma once
// Contact feature ids: the features (edges and vertices) that produced a manifold point, packed
// into a 32-bit key that warm starting compares from one step to the next.

#include <cstdint>

namespace physics2d::collision {

class P2ContactID;

// The four feature bytes of a contact id. Each setter keeps the full value in its field and
// writes the value's low 8 bits into its byte of the owning id's key.
class Features {
public:
    int get_referenceEdge() const { return _referenceEdge; }
    void set_referenceEdge(int v);
    int get_incidentEdge() const { return _incidentEdge; }
    void set_incidentEdge(int v);
    int get_incidentVertex() const { return _incidentVertex; }
    void set_incidentVertex(int v);
    int get_flip() const { return _flip; }
    void set_flip(int v);

    int _referenceEdge = 0, _incidentEdge = 0, _incidentVertex = 0, _flip = 0;
    P2ContactID* _m_id = nullptr;
};

class P2ContactID {
public:
    static constexpr int VERTEX = 0;
    static constexpr int FACE = 1;

    Features features;
    std::uint32_t _key = 0;
    // Feature records of the edge colliders; they take no part in key comparisons.
    int indexA = 0, indexB = 0, typeA = 0, typeB = 0;

    P2ContactID() { features._m_id = this; }
    P2ContactID(const P2ContactID& o) : features(o.features), _key(o._key), indexA(o.indexA), indexB(o.indexB),
                                        typeA(o.typeA), typeB(o.typeB) {
        features._m_id = this;
    }
    P2ContactID& operator=(const P2ContactID& o) {
        features = o.features;
        features._m_id = this;
        _key = o._key;
        indexA = o.indexA;
        indexB = o.indexB;
        typeA = o.typeA;
        typeB = o.typeB;
        return *this;
    }

    // Copies only the key (and the features it unpacks into).
    void set(const P2ContactID& other) { set_key(other._key); }
    P2ContactID copy() const {
        P2ContactID id;
        id.set_key(_key);
        return id;
    }
    std::uint32_t get_key() const { return _key; }
    void set_key(std::uint32_t value);
};

}  // namespace physics2d::collision
