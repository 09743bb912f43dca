/*
 * Defines out-of-line versions of the feature setters and key unpacking. Each setter keeps the
 * whole int in its field and overwrites one byte of the owning id's key. set_key splits a key back
 * into all four fields.
 */
#include "physics2d/collision/P2ContactID.h"

namespace physics2d::collision {

namespace {
void writeByte(P2ContactID* id, int shift, int v) {
    // Features with no owning id only update their own field.
    if (!id) return;
    std::uint32_t mask = 0xFFu << shift;
    // Only the low 8 bits reach the key: set_referenceEdge(300) keeps 300 in the field but writes
    // 0x2C to byte 0.
    id->_key = (id->_key & ~mask) | ((static_cast<std::uint32_t>(v) & 0xFFu) << shift);
}
}  // namespace

void Features::set_referenceEdge(int v) { _referenceEdge = v; writeByte(_m_id, 0, v); }
void Features::set_incidentEdge(int v) { _incidentEdge = v; writeByte(_m_id, 8, v); }
void Features::set_incidentVertex(int v) { _incidentVertex = v; writeByte(_m_id, 16, v); }
void Features::set_flip(int v) { _flip = v; writeByte(_m_id, 24, v); }

void P2ContactID::set_key(std::uint32_t value) {
    _key = value;
    features._referenceEdge = static_cast<int>(value & 0xFF);
    features._incidentEdge = static_cast<int>((value >> 8) & 0xFF);
    features._incidentVertex = static_cast<int>((value >> 16) & 0xFF);
    features._flip = static_cast<int>((value >> 24) & 0xFF);
}

}  // namespace physics2d::collision
