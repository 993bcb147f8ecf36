// The first component of one type on an object, looked up once per object. Components are only
// ever added after the others (and go only with their object), so the first one found stays
// the first while it lives, and an object without one has none until a component is added:
// code that asks every frame need not cast every component of the object every time.
#pragma once

#include "engine/core/Link.h"
#include "engine/core/Object.h"

#include <cstddef>

namespace engine {

template <class T> class FirstComponent {
  public:
    /// `object->getComponent<T>()`, remembered while the object and the component live (or,
    /// when there is none, until the object gets another component).
    T* of(Object* object) {
        if (!object) {
            return nullptr;
        }
        const std::size_t count = object->components().size();
        if (object_.get() != object || (!component_ && count != countSeen_)) {
            object_ = object;
            component_ = object->getComponent<T>();
            countSeen_ = count;
        }
        return component_.get();
    }

  private:
    Link<Object> object_;
    Link<T> component_;
    std::size_t countSeen_ = 0; ///< the object's components when it was last looked at
};

} // namespace engine
