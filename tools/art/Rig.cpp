/*
 * Loads a jointed figure from JSON, rejects data that breaks its rules, and turns joint angles
 * into world positions. The constructor does the checking, and place() leans on it: a parent loop
 * would keep its while loop running forever. Lookups go through part(), which throws on an unknown
 * name, so several calls exist only for that check. pictures() and place() hand out pointers into
 * parts_, so their results must not outlive the Rig.
 */
#include "tools/art/Rig.h"

#include <cmath>
#include <stdexcept>

namespace artgen {

namespace {

void check(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error("rig.json: " + what);
    }
}

} // namespace

// Required keys are read with at(), which throws when one is missing; only "back" has a default.
// Parents are checked after the whole list is read, so a part may name a parent that comes later
// in the file.
Rig::Rig(const nlohmann::json& data) {
    pixelsPerUnit_ = data.at("pixelsPerUnit").get<double>();
    height_ = data.at("height").get<double>();
    for (int i = 0; i < 3; ++i) {
        backTint_[i] = data.at("backTint").at(i).get<double>();
    }
    for (const auto& p : data.at("parts")) {
        RigPart part;
        part.name = p.at("name").get<std::string>();
        part.picture = p.at("picture").get<std::string>();
        part.parent = p.at("parent").get<std::string>();
        part.jointX = p.at("joint").at(0).get<double>();
        part.jointY = p.at("joint").at(1).get<double>();
        part.width = p.at("size").at(0).get<int>();
        part.height = p.at("size").at(1).get<int>();
        part.pivotX = p.at("pivot").at(0).get<double>();
        part.pivotY = p.at("pivot").at(1).get<double>();
        part.back = p.value("back", false);
        // The bounds are inclusive: a pivot exactly on the picture's edge is accepted.
        check(part.pivotX >= 0 && part.pivotX <= part.width && part.pivotY >= 0 &&
                  part.pivotY <= part.height,
              "pivot of " + part.name + " lies outside its picture");
        parts_.push_back(part);
    }
    int roots = 0;
    for (const RigPart& p : parts_) {
        if (p.parent.empty()) {
            ++roots;
            continue;
        }
        // Walking up must reach the root within as many steps as there are parts.
        const RigPart* at = &p;
        size_t steps = 0;
        while (!at->parent.empty()) {
            at = &part(at->parent);
            // With three parts a sound chain needs at most two steps up, so a loop is caught on
            // the fourth. An unknown parent already throws in part() above.
            check(++steps <= parts_.size(), "the parents of " + p.name + " form a loop");
        }
    }
    check(roots == 1, "needs exactly one root part");
    // pictures() returns just one part for each shared picture, so the others must agree with it
    // on size and pivot, or that one picture would not fit them.
    for (const RigPart& a : parts_) {
        for (const RigPart& b : parts_) {
            if (a.picture == b.picture) {
                check(a.width == b.width && a.height == b.height && a.pivotX == b.pivotX &&
                          a.pivotY == b.pivotY,
                      a.name + " and " + b.name + " share a picture but not its size or pivot");
            }
        }
    }
    for (const auto& n : data.at("drawOrder")) {
        drawOrder_.push_back(n.get<std::string>());
        // The result is dropped; the call is here to throw on a name that no part has.
        part(drawOrder_.back());
    }
    check(drawOrder_.size() == parts_.size(), "drawOrder must list every part once");
    const auto& idle = data.at("idlePose");
    idleRootX_ = idle.at("root").at(0).get<double>();
    idleRootY_ = idle.at("root").at(1).get<double>();
    for (const auto& [name, angle] : idle.at("angles").items()) {
        // place() never looks at angles whose name matches no part, so without this check a
        // misspelt name would silently leave its part at 0 degrees.
        part(name);
        idleAngles_[name] = angle.get<double>();
    }
    const auto& h = data.at("held");
    held_.parent = h.at("parent").get<std::string>();
    part(held_.parent);
    held_.jointX = h.at("joint").at(0).get<double>();
    held_.jointY = h.at("joint").at(1).get<double>();
    held_.angleDegrees = h.at("angle").get<double>();
    held_.width = h.at("size").at(0).get<int>();
    held_.height = h.at("size").at(1).get<int>();
    held_.pivotX = h.at("pivot").at(0).get<double>();
    held_.pivotY = h.at("pivot").at(1).get<double>();
}

const RigPart& Rig::part(const std::string& name) const {
    for (const RigPart& p : parts_) {
        if (p.name == name) {
            return p;
        }
    }
    throw std::runtime_error("rig.json: no part named '" + name + "'");
}

// Keeps the first part seen for each picture suffix. The quadratic search preserves the order of
// the parts in the file.
std::vector<const RigPart*> Rig::pictures() const {
    std::vector<const RigPart*> out;
    for (const RigPart& p : parts_) {
        bool seen = false;
        for (const RigPart* q : out) {
            seen = seen || q->picture == p.picture;
        }
        if (!seen) {
            out.push_back(&p);
        }
    }
    return out;
}

// Works with absolute angles in radians: each part adds its own angle to the one its parent
// already has, so turning a parent carries its children along.
std::vector<PlacedPart> Rig::place(const std::map<std::string, double>& angles, double rootX,
                                   double rootY) const {
    std::map<std::string, PlacedPart> placed;
    // Parents first: repeat until every part is placed (the tree is small and loop-free).
    while (placed.size() < parts_.size()) {
        for (const RigPart& p : parts_) {
            if (placed.count(p.name) != 0) {
                continue;
            }
            auto angleIt = angles.find(p.name);
            const double own = angleIt == angles.end() ? 0.0 : angleIt->second * M_PI / 180.0;
            if (p.parent.empty()) {
                placed[p.name] = {&p, rootX, rootY, own};
                continue;
            }
            // A part listed before its parent is left for a later pass of the outer loop.
            auto parentIt = placed.find(p.parent);
            if (parentIt == placed.end()) {
                continue;
            }
            const PlacedPart& q = parentIt->second;
            const double c = std::cos(q.angle);
            const double s = std::sin(q.angle);
            // The joint offset is turned by the parent's absolute angle, then added to the
            // parent's pivot. With the parent at (2, 3) turned 90 degrees, a joint at (1, 0) lands
            // at (2, 4).
            placed[p.name] = {&p, q.x + c * p.jointX - s * p.jointY,
                              q.y + s * p.jointX + c * p.jointY, q.angle + own};
        }
    }
    std::vector<PlacedPart> out;
    for (const std::string& name : drawOrder_) {
        out.push_back(placed.at(name));
    }
    return out;
}

std::vector<PlacedPart> Rig::placeIdle() const {
    return place(idleAngles_, idleRootX_, idleRootY_);
}

} // namespace artgen
