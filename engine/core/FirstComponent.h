// The first component of one type on an object, looked up once per object. Components are only
// ever added after the others (and go only with their object), so the first one found stays
// the first while it lives: code that asks for it every frame need not cast every component of
// the object every time.
#pragma once

#include "engine/core/Link.h"
#include "engine/core/Object.h"

namespace engine {

template <class T> class FirstComponent {
  public:
    /// `object->getComponent<T>()`, remembered while the object and the component live.
    T* of(Object* object) {
        if (!object) {
            return nullptr;
        }
        if (object_.get() != object || !component_) {
            object_ = object;
            component_ = object->getComponent<T>();
        }
        return component_.get();
    }

  private:
    Link<Object> object_;
    Link<T> component_;
};

} // namespace engine
