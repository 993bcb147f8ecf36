// The fighter rig read from rig.json: part pictures, pivots, joints and the idle pose.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace artgen {

struct RigPart {
    std::string name;    ///< part name, e.g. "forearm_front"
    std::string picture; ///< picture suffix, e.g. "forearm" for <Name>_forearm
    std::string parent;  ///< empty for the root (torso)
    double jointX = 0.0; ///< joint relative to the parent's pivot, world units, y up
    double jointY = 0.0;
    int width = 0; ///< picture size, pixels
    int height = 0;
    double pivotX = 0.0; ///< pivot inside the picture, pixels from the top-left
    double pivotY = 0.0;
    bool back = false; ///< drawn behind and tinted
};

/// Where a part's pivot lands in the world and how far it is turned, for one pose.
struct PlacedPart {
    const RigPart* part = nullptr;
    double x = 0.0; ///< world units, y up
    double y = 0.0;
    double angle = 0.0; ///< absolute, radians, counter-clockwise
};

struct HeldWeaponMount {
    std::string parent;
    double jointX = 0.0;
    double jointY = 0.0;
    double angleDegrees = 0.0;
    int width = 0;
    int height = 0;
    double pivotX = 0.0;
    double pivotY = 0.0;
};

class Rig {
  public:
    /// Reads and checks rig.json; throws on a broken tree (unknown parent, cycle, parts that
    /// share a picture but disagree on its size or pivot, pivot outside its picture).
    explicit Rig(const nlohmann::json& data);

    double pixelsPerUnit() const { return pixelsPerUnit_; }
    double height() const { return height_; }
    const std::vector<RigPart>& parts() const { return parts_; }
    const RigPart& part(const std::string& name) const;
    /// One part per picture suffix, in first-seen order.
    std::vector<const RigPart*> pictures() const;
    const HeldWeaponMount& held() const { return held_; }
    const double* backTint() const { return backTint_; }

    /// Places every part for the given angles (degrees, relative to the parent; missing = 0)
    /// with the root pivot at (rootX, rootY). Returned in draw order.
    std::vector<PlacedPart> place(const std::map<std::string, double>& angles, double rootX,
                                  double rootY) const;
    /// The idle pose of rig.json, placed.
    std::vector<PlacedPart> placeIdle() const;
    /// Angles of the idle pose (degrees, relative to the parent).
    const std::map<std::string, double>& idleAngles() const { return idleAngles_; }

  private:
    double pixelsPerUnit_ = 100.0;
    double height_ = 4.0;
    double backTint_[3] = {0.7, 0.7, 0.7};
    std::vector<RigPart> parts_;
    std::vector<std::string> drawOrder_;
    std::map<std::string, double> idleAngles_;
    double idleRootX_ = 0.0;
    double idleRootY_ = 0.0;
    HeldWeaponMount held_;
};

} // namespace artgen
