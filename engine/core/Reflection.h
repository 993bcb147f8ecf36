// Reflection: each component class registers its type name, its fields and its named
// methods. The scene loader fills fields from data, the dump prints them, template copies
// copy them, and buttons, animation events and delayed calls reach methods by name.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class Object;
struct Sprite;
struct AudioClip;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    ObjectLink,
    ComponentLink,
    Sprite,
    Clip,
    List,
    /// A string that takes one of a few words, listed in FieldInfo::words (body types, fill
    /// methods, sides): a typo fails the load with the allowed words instead of meaning
    /// something by accident.
    Enum,
    /// A small struct of named members kept in a list (a button's calls). Data writes each one
    /// as a JSON object whose keys are the members' names.
    Record
};

const char* fieldKindName(FieldKind kind);

/// Type-erased access to a std::vector field.
struct ListOps {
    std::size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, std::size_t n) = nullptr;
    void* (*at)(void* list, std::size_t i) = nullptr;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind elementKind = FieldKind::Int; ///< for lists
    /// The field's storage in a component of the registering class (null for static fields).
    std::function<void*(Component&)> address;
    /// The storage of a class-wide (static) field.
    void* staticAddress = nullptr;
    void (*copy)(void* dst, const void* src) = nullptr;
    ListOps list;
    /// For component links: whether a component is of the linked class.
    bool (*accepts)(const Component*) = nullptr;
    std::string linkedType;         ///< for component links, a readable class name for errors
    std::vector<std::string> words; ///< for enumerations, the allowed words
    /// For lists of records: the record's members, in the order they were described.
    std::vector<FieldInfo> members;
    /// For a record's member: its storage inside one record.
    std::function<void*(void* record)> inRecord;
    /// For a record's member: data may leave it out, and it keeps its default.
    bool optional = false;
    /// For a record's member: data may leave it out when the record gives this other key
    /// instead (a button call names a method, or a scene to load).
    std::string unlessKey;
    /// For a record's string member: the dump leaves it out while it is empty, so dumps of
    /// data that never uses a key added later stay as they were.
    bool dumpOnlyWhenSet = false;
    /// Play state (a counter, a clock): the game sets it while it runs. Dumps show it, data
    /// may not set it, and a clone starts it afresh instead of copying it.
    bool runtimeState = false;
    /// Called after a write through the reflection (scene data, animation clips), so the
    /// component can react once instead of a system comparing copies every frame.
    std::function<void(Component&)> changed;

    /// Tells the component that the field was written.
    void notify(Component& c) const {
        if (changed) {
            changed(c);
        }
    }

    bool isStatic() const { return staticAddress != nullptr; }
    FieldKind valueKind() const { return kind == FieldKind::List ? elementKind : kind; }
};

using MethodArg = std::variant<std::monostate, int, float, std::string, const AudioClip*>;
enum class ArgKind { None, Int, Float, String, Clip };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

class Assets;

/// A check of a component's loaded data that single fields cannot make (a button's calls name
/// methods of their target). Run once the scene's links are resolved; on a fault it sets `at`
/// (the field's path below the component, "onClick/2/method") and `what`, and returns false.
using DataCheck =
    std::function<bool(const Component&, const Assets&, std::string& at, std::string& what)>;

/// Which per-frame steps a class has. A class that keeps the base class's empty step is left
/// out of that step's loop: most components (layout, pictures, text) have no frame work.
struct FrameSteps {
    bool update = true;
    bool fixedUpdate = true;

    template <class T> static constexpr FrameSteps of() {
        return {!std::is_same_v<decltype(&T::update), void (Component::*)()>,
                !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>};
    }
};

struct ComponentType {
    std::string name;
    /// Classes registered without a description of their steps are called every frame.
    FrameSteps steps;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<FieldInfo> staticFields;
    std::vector<MethodInfo> methods;
    std::vector<DataCheck> checks;

    const FieldInfo* findField(const std::string& fieldName) const;
    const MethodInfo* findMethod(const std::string& methodName) const;
};

template <class R> class RecordBuilder;

namespace detail {

/// A struct that describes its members (`static void reflect(RecordBuilder<R>)`) and so can
/// be kept in a list field.
template <class R>
concept Described = requires(RecordBuilder<R> r) {
    R::reflect(r);
};

template <class T> struct KindOf;
template <> struct KindOf<bool> { static constexpr FieldKind value = FieldKind::Bool; };
template <> struct KindOf<int> { static constexpr FieldKind value = FieldKind::Int; };
template <> struct KindOf<float> { static constexpr FieldKind value = FieldKind::Float; };
template <> struct KindOf<std::string> { static constexpr FieldKind value = FieldKind::String; };
template <> struct KindOf<Vec2> { static constexpr FieldKind value = FieldKind::Vec2; };
template <> struct KindOf<Vec3> { static constexpr FieldKind value = FieldKind::Vec3; };
template <> struct KindOf<Color> { static constexpr FieldKind value = FieldKind::Color; };
template <> struct KindOf<const Sprite*> { static constexpr FieldKind value = FieldKind::Sprite; };
template <> struct KindOf<const AudioClip*> { static constexpr FieldKind value = FieldKind::Clip; };
template <class T> struct KindOf<Link<T>> {
    static constexpr FieldKind value =
        std::is_same_v<T, Object> ? FieldKind::ObjectLink : FieldKind::ComponentLink;
};

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };

/// The element type of a list field, or the field's own type.
template <class T> struct ElementOf { using type = T; };
template <class T> struct ElementOf<std::vector<T>> { using type = T; };

template <class T> struct LinkTarget { using Type = void; };
template <class T> struct LinkTarget<Link<T>> { using Type = T; };

template <class M> void describe(FieldInfo& f) {
    f.copy = [](void* d, const void* s) { *static_cast<M*>(d) = *static_cast<const M*>(s); };
    // A list of component links needs the element's class to accept components by.
    using Element = typename ElementOf<M>::type;
    if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        f.kind = FieldKind::List;
        if constexpr (Described<E>) {
            f.elementKind = FieldKind::Record;
            E::reflect(RecordBuilder<E>(f.members));
        } else {
            f.elementKind = KindOf<E>::value;
        }
        f.list.size = [](const void* l) { return static_cast<const M*>(l)->size(); };
        f.list.resize = [](void* l, std::size_t n) { static_cast<M*>(l)->resize(n); };
        f.list.at = [](void* l, std::size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
    } else {
        f.kind = KindOf<M>::value;
    }
    using Target = typename LinkTarget<Element>::Type;
    if constexpr (!std::is_void_v<Target> && !std::is_same_v<Target, Object>) {
        static_assert(std::is_base_of_v<Component, Target>, "links point at objects or components");
        f.accepts = [](const Component* c) { return dynamic_cast<const Target*>(c) != nullptr; };
    }
}

template <class A> constexpr ArgKind argKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) {
        return ArgKind::Int;
    } else if constexpr (std::is_same_v<D, float>) {
        return ArgKind::Float;
    } else if constexpr (std::is_same_v<D, std::string>) {
        return ArgKind::String;
    } else {
        static_assert(std::is_same_v<D, const AudioClip*>,
                      "methods take int, float, string or clip");
        return ArgKind::Clip;
    }
}

/// Converts a call argument to what the method takes; numbers convert between int and float.
template <class A> std::decay_t<A> argAs(const MethodArg& arg) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) {
        if (auto* f = std::get_if<float>(&arg)) {
            return static_cast<int>(*f);
        }
        auto* i = std::get_if<int>(&arg);
        return i ? *i : 0;
    } else if constexpr (std::is_same_v<D, float>) {
        if (auto* i = std::get_if<int>(&arg)) {
            return static_cast<float>(*i);
        }
        auto* f = std::get_if<float>(&arg);
        return f ? *f : 0.0f;
    } else if constexpr (std::is_same_v<D, std::string>) {
        auto* s = std::get_if<std::string>(&arg);
        return s ? *s : std::string();
    } else {
        auto* c = std::get_if<const AudioClip*>(&arg);
        return c ? *c : nullptr;
    }
}

} // namespace detail

/// Describes the members of a struct kept in a list field, from the struct's own
/// `static void reflect(RecordBuilder<R> r) { r.member("method", &Call::method); }`.
template <class R> class RecordBuilder {
  public:
    explicit RecordBuilder(std::vector<FieldInfo>& members) : members_(members) {}

    /// A member every record in data must give.
    template <class M> RecordBuilder& member(const std::string& name, M R::*m) {
        // Plain values only: a list inside a list entry would be data nobody can read.
        static_assert(!detail::IsVector<M>::value, "record members are single values");
        FieldInfo f;
        f.name = name;
        detail::describe<M>(f);
        f.inRecord = [m](void* record) -> void* { return &(static_cast<R*>(record)->*m); };
        members_.push_back(std::move(f));
        return *this;
    }

    /// A member data may leave out; it keeps the struct's default.
    template <class M> RecordBuilder& optional(const std::string& name, M R::*m) {
        member(name, m);
        members_.back().optional = true;
        return *this;
    }

    /// A member every record gives unless it gives the key `other` instead.
    template <class M>
    RecordBuilder& memberUnless(const std::string& name, M R::*m, const std::string& other) {
        member(name, m);
        members_.back().unlessKey = other;
        return *this;
    }

    /// An optional text member that dumps show only when it is set.
    RecordBuilder& optionalText(const std::string& name, std::string R::*m) {
        optional(name, m);
        members_.back().dumpOnlyWhenSet = true;
        return *this;
    }

  private:
    std::vector<FieldInfo>& members_;
};

/// Fluent registration of one component class: `t.field("speed", &Fighter::speed)`.
template <class T> class TypeBuilder {
  public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    /// Registers every field and method of a registered base class.
    TypeBuilder& inherit(const ComponentType& base) {
        type_.fields.insert(type_.fields.end(), base.fields.begin(), base.fields.end());
        type_.methods.insert(type_.methods.end(), base.methods.begin(), base.methods.end());
        return *this;
    }

    template <class C, class M> TypeBuilder& field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        detail::describe<M>(f);
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    /// A field whose writes through the reflection call `onChange` on the component.
    template <class C, class M, class H>
    TypeBuilder& field(const std::string& name, M C::*member, void (H::*onChange)()) {
        field(name, member);
        return notifying(onChange);
    }

    /// A field of play state, which the game sets while it runs (a hit counter, a clock):
    /// shown in dumps, refused in data, and started afresh in a clone.
    template <class C, class M> TypeBuilder& runtimeState(const std::string& name, M C::*member) {
        field(name, member);
        type_.fields.back().runtimeState = true;
        return *this;
    }

    /// A string field that takes only one of `words` in data.
    template <class C>
    TypeBuilder& choice(const std::string& name, std::string C::*member,
                        std::vector<std::string> words) {
        field(name, member);
        type_.fields.back().kind = FieldKind::Enum;
        type_.fields.back().words = std::move(words);
        return *this;
    }

    /// A word field whose writes through the reflection call `onChange` on the component.
    template <class C, class H>
    TypeBuilder& choice(const std::string& name, std::string C::*member,
                        std::vector<std::string> words, void (H::*onChange)()) {
        choice(name, member, std::move(words));
        return notifying(onChange);
    }

    /// A check of the loaded data, run when the scene or template has been built.
    TypeBuilder& check(DataCheck check) {
        type_.checks.push_back(std::move(check));
        return *this;
    }

    /// A class-wide field: shown in dumps, never set from scene data.
    template <class M> TypeBuilder& staticField(const std::string& name, M* address) {
        FieldInfo f;
        f.name = name;
        detail::describe<M>(f);
        f.staticAddress = address;
        type_.staticFields.push_back(std::move(f));
        return *this;
    }

    template <class C> TypeBuilder& method(const std::string& name, void (C::*fn)()) {
        type_.methods.push_back({name, ArgKind::None, [fn](Component& c, const MethodArg&) {
                                     (static_cast<T&>(c).*fn)();
                                 }});
        return *this;
    }

    template <class C, class A> TypeBuilder& method(const std::string& name, void (C::*fn)(A)) {
        type_.methods.push_back(
            {name, detail::argKindOf<A>(), [fn](Component& c, const MethodArg& a) {
                 (static_cast<T&>(c).*fn)(detail::argAs<A>(a));
             }});
        return *this;
    }

  private:
    /// Makes the field registered last call `onChange` after each write through the reflection.
    template <class H> TypeBuilder& notifying(void (H::*onChange)()) {
        static_assert(std::is_base_of_v<H, T>);
        type_.fields.back().changed = [onChange](Component& c) {
            (static_cast<T&>(c).*onChange)();
        };
        return *this;
    }

    ComponentType& type_;
};

/// Every registered component class, by type name. One registry per process.
class TypeRegistry {
  public:
    static TypeRegistry& instance();

    /// Registers class T under `name` (T must be default-constructible). T::reflect(builder)
    /// is the usual place to describe its fields.
    template <class T> TypeBuilder<T> add(const std::string& name) {
        ComponentType& type = addType(name, typeid(T), [] { return std::make_unique<T>(); });
        type.steps = FrameSteps::of<T>();
        return TypeBuilder<T>(type);
    }

    /// Registers class T under `name` as add() does, but describes it (T::reflect) only when
    /// the type is first asked for: by name, by a component of it, or in the list of every
    /// type. A start registers every class and its first scene uses a few; in the browser each
    /// description run is code compiled on the spot, a tenth of the start's work for all of
    /// them.
    template <class T> void define(const std::string& name) {
        addLater(name, typeid(T), &makeOne<T>, &describeWith<T>);
    }

    const ComponentType* find(const std::string& name) const;
    /// The registered type of a component instance (set when the component is made by type).
    const ComponentType* typeOf(const Component& c) const;
    /// The registered type of class T; null if T is not registered. Remembered until the
    /// next registration, for the systems that ask for it every frame (a lookup by name or
    /// by C++ type compares strings).
    template <class T> const ComponentType* typeOfClass() const {
        static const ComponentType* known = nullptr;
        static unsigned long knownAt = 0;
        if (knownAt != registrations_) {
            known = findClass(typeid(T));
            knownAt = registrations_;
        }
        return known;
    }
    /// Makes a component of a registered type, or null for an unknown name.
    std::unique_ptr<Component> create(const std::string& name) const;
    /// Every registered type, sorted by name.
    std::vector<const ComponentType*> types() const;

    /// Calls `method` on `component` if its class registered it; false otherwise.
    static bool invoke(Component& component, const std::string& method, const MethodArg& arg = {});

  private:
    using Make = std::unique_ptr<Component> (*)();
    using Describe = void (*)(ComponentType&);
    struct Pending {
        std::type_index cppType;
        Make make;
        Describe describe;
    };
    template <class T> static std::unique_ptr<Component> makeOne() { return std::make_unique<T>(); }
    template <class T> static void describeWith(ComponentType& type) {
        type.steps = FrameSteps::of<T>();
        T::reflect(TypeBuilder<T>(type));
    }

    ComponentType& addType(const std::string& name, std::type_index cppType,
                           std::function<std::unique_ptr<Component>()> make);
    void addLater(const std::string& name, std::type_index cppType, Make make, Describe describe);
    /// Describes a type defined for later now; null if `name` is not waiting. By value: the
    /// callers pass names held in the waiting lists, which this empties.
    const ComponentType* describePending(std::string name) const;
    void describeAllPending() const;

    const ComponentType* findClass(std::type_index cppType) const;

    /// Counts the registrations (from 1), so that what `typeOfClass` remembers is known
    /// to be current.
    mutable unsigned long registrations_ = 1;
    // Looking a type up may describe it, so the lookups stay const for their callers.
    mutable std::map<std::string, std::unique_ptr<ComponentType>> types_;
    mutable std::map<std::type_index, const ComponentType*> byCppType_;
    mutable std::map<std::string, Pending> pending_;
    mutable std::map<std::type_index, std::string> pendingByCppType_;
};

} // namespace engine
