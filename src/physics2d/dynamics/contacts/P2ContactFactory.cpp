#include "physics2d/dynamics/contacts/P2ContactFactory.h"

#include <cstddef>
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
void noDestroy(P2Contact*) {}
}  // namespace

P2ContactFactory::P2ContactFactory() {
    initializeRegisters();
}

P2ContactFactory::~P2ContactFactory() {
    // Every contact ever built, pooled or in use, is destroyed here with its block.
    for (const auto& reg : m_ownedRegisters) {
        for (size_t b = 0; b < reg->blocks.size(); ++b) {
            int built = b + 1 == reg->blocks.size() ? reg->blockUsed : k_blockContacts;
            for (int i = 0; i < built; ++i)
                std::launder(
                    reinterpret_cast<P2Contact*>(reg->blocks[b].get() + i * reg->contactSize))
                    ->~P2Contact();
        }
    }
}

void P2ContactFactory::addType(P2ContactRegister::CreateFcn createFcn,
                               P2ContactRegister::DestroyFcn destroyFcn, std::size_t contactSize,
                               int type1, int type2) {
    P2ContactRegister& reg = *m_registers[type1][type2];
    reg.createFcn = createFcn;
    reg.destroyFcn = destroyFcn;
    // Rounded up so every contact of a block starts aligned for any object.
    reg.contactSize = (contactSize + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                      alignof(std::max_align_t);
    reg.primary = type1;
}

P2Contact* P2ContactFactory::build(P2ContactRegister& reg) {
    if (reg.blocks.empty() || reg.blockUsed == k_blockContacts) {
        reg.blocks.emplace_back(new std::byte[reg.contactSize * k_blockContacts]);
        reg.blockUsed = 0;
    }
    P2Contact* c = reg.createFcn(reg.blocks.back().get() + reg.blockUsed * reg.contactSize);
    ++reg.blockUsed;
    return c;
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
    if (reg->pool) {
        c = reg->pool;
        reg->pool = c->m_next;
        --reg->poolCount;
    } else {
        if (!reg->createFcn) return nullptr;
        c = build(*reg);
    }
    if (reg->primary == type1)
        c->reset(fixtureA, fixtureB);
    else
        c->reset(fixtureB, fixtureA);
    return c;
}

void P2ContactFactory::destroy(P2Contact* contact) {
    if (contact->m_manifold->m_pointCount > 0) {
        contact->m_fixtureA->getBody()->setAwake(true);
        contact->m_fixtureB->getBody()->setAwake(true);
    }
    int type1 = contact->m_fixtureA->getType();
    int type2 = contact->m_fixtureB->getType();
    P2ContactRegister* reg = m_registers[type1][type2];
    ++reg->poolCount;
    contact->m_next = reg->pool;
    reg->pool = contact;
    if (reg->destroyFcn) reg->destroyFcn(contact);
}

}  // namespace physics2d::dynamics::contacts
