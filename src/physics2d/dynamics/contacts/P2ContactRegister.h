#pragma once
// The register of one unordered pair of shape kinds: how to make its contact class, which kind
// becomes fixture A, and the pool of destroyed contacts for reuse.

namespace physics2d::dynamics::contacts {

class P2Contact;

class P2ContactRegister {
public:
    // Builds a contact in the storage given (a slot of the factory, cache-line aligned).
    using CreateFcn = P2Contact* (*)(void* storage);
    using DestroyFcn = void (*)(P2Contact*);

    CreateFcn createFcn = nullptr;
    DestroyFcn destroyFcn = nullptr;
    int primary = 0;
    P2Contact* pool = nullptr;
    int poolCount = 0;
};

}  // namespace physics2d::dynamics::contacts
