#pragma once
// Makes contacts by the pair of shape kinds and pools destroyed ones per pair for reuse. Owns
// every contact it ever made; they live in blocks of slots, so that many new contacts cost a few
// allocations and stay close together in memory.

#include <cstddef>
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

    // Makes room for count contacts in all (built or not) ahead of need, so a step does not
    // have to take fresh memory from the system when many contacts appear at once.
    void reserve(int count);

private:
    static constexpr int k_blockContacts = 128;
    static constexpr std::size_t k_slotAlign = 64;  // a cache line
    // Storage for the next new contact of any kind: slots in blocks, used in order.
    std::byte* takeSlot();
    void addBlock();
    struct BlockDeleter {
        void operator()(std::byte* p) const;
    };
    std::vector<std::unique_ptr<std::byte, BlockDeleter>> m_blocks;
    std::size_t m_slotSize = 0;  // the largest contact kind, rounded up to whole cache lines
    int m_slotsUsed = 0;         // slots that hold a contact, over all blocks
    std::vector<std::unique_ptr<P2ContactRegister>> m_ownedRegisters;
};

}  // namespace physics2d::dynamics::contacts
