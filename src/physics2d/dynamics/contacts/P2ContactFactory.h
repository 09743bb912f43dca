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

    // Makes room for count contacts of the smallest kinds (those of polygons and circles, which
    // crowd together in numbers) ahead of need, so a step does not have to take fresh memory
    // from the system when many contacts appear at once.
    void reserve(int count);

private:
    static constexpr int k_blockContacts = 128;
    static constexpr std::size_t k_slotAlign = 64;  // a cache line
    struct BlockDeleter {
        void operator()(std::byte* p) const;
    };
    // Slots of one size (a contact size rounded up to whole cache lines) in blocks, used in order
    // and never given back: pooled contacts keep theirs.
    struct SlotArena {
        std::size_t slotSize = 0;
        std::vector<std::unique_ptr<std::byte, BlockDeleter>> blocks;
        int used = 0;  // slots that hold a contact
        std::byte* slot(int i) const {
            return blocks[i / k_blockContacts].get() + (i % k_blockContacts) * slotSize;
        }
        std::byte* take();
        void addBlock();
    };
    std::vector<SlotArena> m_arenas;  // a handful, fixed once the registers are set up
    int m_arenaOf[N][N] = {};         // the arena of each register's contacts
    std::vector<std::unique_ptr<P2ContactRegister>> m_ownedRegisters;
};

}  // namespace physics2d::dynamics::contacts
