#pragma once
// Common root of every object that can be named, shared and reached by name at run time.

#include <memory>
#include <string>

namespace rt {

class ClassInfo;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // The description of the root class "Object".
    static const ClassInfo& staticClass();
    // The description of this object's most derived registered class.
    virtual const ClassInfo* classInfo() const { return &staticClass(); }

    // The object's text form; by default its dotted class name (or "Object").
    virtual std::string toString() const;
};

using Ref = std::shared_ptr<Object>;

}  // namespace rt

// In the class body: declares the class description and the virtual that returns it.
#define RT_CLASS(Cls)                                   \
public:                                                 \
    static const ::rt::ClassInfo& staticClass();        \
    const ::rt::ClassInfo* classInfo() const override { \
        return &staticClass();                          \
    }                                                   \
                                                        \
private:
