#pragma once
// The register of one unordered pair of shape kinds: how to make its contact class, which kind
// becomes fixture A, the pool of destroyed contacts for reuse, and the block new contacts of the
// pair are built in.

#include <cstddef>
#include <memory>
#include <vector>

namespace physics2d::dynamics::contacts {

class P2Contact;

class P2ContactRegister {
public:
    // Builds a contact in the storage given (contactSize bytes, aligned for any object).
    using CreateFcn = P2Contact* (*)(void* storage);
    using DestroyFcn = void (*)(P2Contact*);

    CreateFcn createFcn = nullptr;
    DestroyFcn destroyFcn = nullptr;
    std::size_t contactSize = 0;
    int primary = 0;
    P2Contact* pool = nullptr;
    int poolCount = 0;
    // Contacts are built in blocks, so the first steps of a crowded scene make a few allocations
    // instead of one per contact.
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    int blockUsed = 0;  // contacts built in the last block
};

}  // namespace physics2d::dynamics::contacts
