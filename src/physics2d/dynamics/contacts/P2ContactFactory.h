#pragma once
// Makes contacts by the pair of shape kinds and pools destroyed ones per pair for reuse. Owns
// every contact it ever made.

#include <memory>
#include <vector>

#include "physics2d/collision/shapes/P2Shape.h"
#include "physics2d/dynamics/contacts/P2ContactRegister.h"

namespace physics2d::dynamics {
class P2Fixture;
}

namespace physics2d::dynamics::contacts {

class P2Contact;

class P2ContactFactory {
public:
    static constexpr int N = collision::shapes::P2Shape::e_shapeTypeCount;

    P2ContactRegister* m_registers[N][N] = {};

    P2ContactFactory();
    ~P2ContactFactory();
    P2ContactFactory(const P2ContactFactory&) = delete;
    P2ContactFactory& operator=(const P2ContactFactory&) = delete;

    void addType(P2ContactRegister::CreateFcn createFcn, P2ContactRegister::DestroyFcn destroyFcn,
                 std::size_t contactSize, int type1, int type2);
    void initializeRegisters();
    // Null for a pair of kinds without a contact class (edge with edge). The contact's fixtures
    // may come out exchanged.
    P2Contact* create(P2Fixture* fixtureA, P2Fixture* fixtureB);
    void destroy(P2Contact* contact);

private:
    static constexpr int k_blockContacts = 256;
    // A new contact for the register, built in its current block (a new block when that is full).
    P2Contact* build(P2ContactRegister& reg);
    std::vector<std::unique_ptr<P2ContactRegister>> m_ownedRegisters;
};

}  // namespace physics2d::dynamics::contacts
