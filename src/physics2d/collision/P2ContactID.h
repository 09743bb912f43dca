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
    inline void set_referenceEdge(int v);
    int get_incidentEdge() const { return _incidentEdge; }
    inline void set_incidentEdge(int v);
    int get_incidentVertex() const { return _incidentVertex; }
    inline void set_incidentVertex(int v);
    int get_flip() const { return _flip; }
    inline void set_flip(int v);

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
    P2ContactID(const P2ContactID& o)
        : features(o.features),
          _key(o._key),
          indexA(o.indexA),
          indexB(o.indexB),
          typeA(o.typeA),
          typeB(o.typeB) {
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
    void set_key(std::uint32_t value) {
        _key = value;
        features._referenceEdge = static_cast<int>(value & 0xFF);
        features._incidentEdge = static_cast<int>((value >> 8) & 0xFF);
        features._incidentVertex = static_cast<int>((value >> 16) & 0xFF);
        features._flip = static_cast<int>((value >> 24) & 0xFF);
    }
};

// The setters are inline: the polygon collision sets several per manifold point, every step.
namespace detail {
inline void writeFeatureByte(P2ContactID* id, int shift, int v) {
    if (!id) return;
    std::uint32_t mask = 0xFFu << shift;
    id->_key = (id->_key & ~mask) | ((static_cast<std::uint32_t>(v) & 0xFFu) << shift);
}
}  // namespace detail

inline void Features::set_referenceEdge(int v) {
    _referenceEdge = v;
    detail::writeFeatureByte(_m_id, 0, v);
}
inline void Features::set_incidentEdge(int v) {
    _incidentEdge = v;
    detail::writeFeatureByte(_m_id, 8, v);
}
inline void Features::set_incidentVertex(int v) {
    _incidentVertex = v;
    detail::writeFeatureByte(_m_id, 16, v);
}
inline void Features::set_flip(int v) {
    _flip = v;
    detail::writeFeatureByte(_m_id, 24, v);
}

}  // namespace physics2d::collision
