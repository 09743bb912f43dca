#pragma once
// A fallback root sprite: a Universal whose stage is the stage of the kit's root container. The
// start-up makes one only when Universal offers no static "main", which it does, so this program
// never creates it.

#include "engine/Universal.h"

class DocumentClass : public Universal {
    RT_CLASS(DocumentClass)
public:
    DocumentClass() = default;
    std::shared_ptr<kit::Stage> get_stage() const;
};
