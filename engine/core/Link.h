// Links: the only way engine and game code refer to objects and components they do not own.
// A link counts as empty as soon as its target has been removed, so no dangling pointer can
// ever be reached through one, including class-wide (static) links that outlive a scene.
#pragma once

#include <memory>

namespace engine {

/// Base of everything a link can point at. The token dies with the target.
class Trackable {
  public:
    Trackable() : token_(std::make_shared<char>(0)) {}
    Trackable(const Trackable&) : token_(std::make_shared<char>(0)) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

    std::weak_ptr<char> lifetimeToken() const { return token_; }

    /// Ends every link to this target now. Called by the engine when a removal takes effect.
    void expireLinks() { token_.reset(); }

  private:
    std::shared_ptr<char> token_;
};

/// Untyped link; reflection and cloning work on this, game code uses `Link<T>`.
class LinkBase {
  public:
    LinkBase() = default;
    explicit LinkBase(Trackable* target) { assign(target); }

    Trackable* raw() const { return alive_.expired() ? nullptr : target_; }
    void assign(Trackable* target) {
        target_ = target;
        alive_ = target ? target->lifetimeToken() : std::weak_ptr<char>{};
    }
    void reset() { assign(nullptr); }
    explicit operator bool() const { return raw() != nullptr; }

  private:
    Trackable* target_ = nullptr;
    std::weak_ptr<char> alive_;
};

template <class T> class Link : public LinkBase {
  public:
    Link() = default;
    Link(T* target) : LinkBase(target) {} // NOLINT: implicit, like a pointer
    Link& operator=(T* target) {
        assign(target);
        return *this;
    }

    /// The target, or null once it has been removed.
    T* get() const { return static_cast<T*>(raw()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Link& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
};

} // namespace engine
