/*
 * Builds contacts through a square table of registers, one per pair of shape kinds, where a pair
 * and its reverse share a register and an arena. create pops the register's pool or builds in the
 * next arena slot, then resets with the primary kind as fixture A. destroy only pushes onto that
 * pool. Destructors run once, when the factory goes.
 */
#include "physics2d/dynamics/contacts/P2ContactFactory.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/contacts/P2CircleContact.h"
#include "physics2d/dynamics/contacts/P2EdgeAndCircleContact.h"
#include "physics2d/dynamics/contacts/P2PolyAndCircleContact.h"
#include "physics2d/dynamics/contacts/P2PolyAndEdgeContact.h"
#include "physics2d/dynamics/contacts/P2PolygonContact.h"

namespace physics2d::dynamics::contacts {

using collision::shapes::P2Shape;

namespace {
// Destroyed contacts stay constructed in their pool, so nothing is torn down when they leave use.
void noDestroy(P2Contact*) {}
}  // namespace

P2ContactFactory::P2ContactFactory() {
    initializeRegisters();
}

P2ContactFactory::~P2ContactFactory() {
    // Every contact ever built, pooled or in use, is destroyed here before its block goes.
    for (const SlotArena& arena : m_arenas) {
        // Slots are taken in order and never freed, so the first used slots of each arena hold
        // every live or pooled contact.
        for (int i = 0; i < arena.used; ++i)
            std::launder(reinterpret_cast<P2Contact*>(arena.slot(i)))->~P2Contact();
    }
}

void P2ContactFactory::BlockDeleter::operator()(std::byte* p) const {
    ::operator delete(p, std::align_val_t(k_slotAlign));
}

void P2ContactFactory::SlotArena::addBlock() {
    auto* bytes = static_cast<std::byte*>(
        ::operator new(slotSize* k_blockContacts, std::align_val_t(k_slotAlign)));
    // Written once now, so its pages are mapped before a step first builds contacts in them.
    std::memset(bytes, 0, slotSize * k_blockContacts);
    blocks.emplace_back(bytes);
}

std::byte* P2ContactFactory::SlotArena::take() {
    // A new block of 128 slots is added only when every existing slot is in use.
    if (used == static_cast<int>(blocks.size()) * k_blockContacts) addBlock();
    return slot(used++);
}

void P2ContactFactory::addType(P2ContactRegister::CreateFcn createFcn,
                               P2ContactRegister::DestroyFcn destroyFcn, std::size_t contactSize,
                               int type1, int type2) {
    m_registers[type1][type2]->createFcn = createFcn;
    m_registers[type1][type2]->destroyFcn = destroyFcn;
    m_registers[type1][type2]->primary = type1;
    // Rounded up to whole 64-byte lines: a 200-byte contact gets a 256-byte slot, and classes of
    // equal rounded size share an arena.
    std::size_t slotSize = (contactSize + k_slotAlign - 1) / k_slotAlign * k_slotAlign;
    size_t a = 0;
    while (a < m_arenas.size() && m_arenas[a].slotSize != slotSize) ++a;
    if (a == m_arenas.size()) {
        m_arenas.emplace_back();
        m_arenas.back().slotSize = slotSize;
    }
    // Both orders map to the arena, so create finds it whichever fixture comes first.
    m_arenaOf[type1][type2] = m_arenaOf[type2][type1] = static_cast<int>(a);
}

void P2ContactFactory::reserve(int count) {
    if (m_arenas.empty()) return;
    SlotArena* smallest = &m_arenas[0];
    for (SlotArena& arena : m_arenas) {
        if (arena.slotSize < smallest->slotSize) smallest = &arena;
    }
    // Whole blocks are added until count fits: count 300 from no blocks gives 3 blocks, 384 slots.
    while (static_cast<int>(smallest->blocks.size()) * k_blockContacts < count)
        smallest->addBlock();
}

void P2ContactFactory::initializeRegisters() {
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            if (m_registers[i][j]) continue;
            m_ownedRegisters.push_back(std::make_unique<P2ContactRegister>());
            m_registers[i][j] = m_ownedRegisters.back().get();
            if (i != j) m_registers[j][i] = m_registers[i][j];
        }
    }
    // Each pair is registered once with its primary kind first; edge with edge gets no addType, so
    // its register keeps a null createFcn.
    addType(&P2CircleContact::create, &noDestroy, sizeof(P2CircleContact), P2Shape::e_circleShape,
            P2Shape::e_circleShape);
    addType(&P2PolyAndCircleContact::create, &noDestroy, sizeof(P2PolyAndCircleContact),
            P2Shape::e_polygonShape, P2Shape::e_circleShape);
    addType(&P2PolygonContact::create, &noDestroy, sizeof(P2PolygonContact),
            P2Shape::e_polygonShape, P2Shape::e_polygonShape);
    addType(&P2EdgeAndCircleContact::create, &noDestroy, sizeof(P2EdgeAndCircleContact),
            P2Shape::e_edgeShape, P2Shape::e_circleShape);
    addType(&P2PolyAndEdgeContact::create, &noDestroy, sizeof(P2PolyAndEdgeContact),
            P2Shape::e_polygonShape, P2Shape::e_edgeShape);
}

P2Contact* P2ContactFactory::create(P2Fixture* fixtureA, P2Fixture* fixtureB) {
    int type1 = fixtureA->getType();
    int type2 = fixtureB->getType();
    P2ContactRegister* reg = m_registers[type1][type2];
    P2Contact* c;
    // The pool is last in, first out, linked through m_next.
    if (reg->pool) {
        c = reg->pool;
        reg->pool = c->m_next;
        --reg->poolCount;
    } else {
        if (!reg->createFcn) return nullptr;
        c = reg->createFcn(m_arenas[m_arenaOf[type1][type2]].take());
    }
    // A circle fixture passed as A with a polygon as B resets as (B, A), since that pair's primary
    // kind is the polygon.
    if (reg->primary == type1)
        c->reset(fixtureA, fixtureB);
    else
        c->reset(fixtureB, fixtureA);
    return c;
}

void P2ContactFactory::destroy(P2Contact* contact) {
    // A contact that still had points wakes both bodies before it leaves.
    if (contact->m_manifold->m_pointCount > 0) {
        contact->m_fixtureA->getBody()->setAwake(true);
        contact->m_fixtureB->getBody()->setAwake(true);
    }
    int type1 = contact->m_fixtureA->getType();
    int type2 = contact->m_fixtureB->getType();
    P2ContactRegister* reg = m_registers[type1][type2];
    ++reg->poolCount;
    // m_next becomes the pool link, overwriting whatever list link the contact held.
    contact->m_next = reg->pool;
    reg->pool = contact;
    if (reg->destroyFcn) reg->destroyFcn(contact);
}

}  // namespace physics2d::dynamics::contacts
