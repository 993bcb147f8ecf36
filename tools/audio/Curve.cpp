/*
 * Turns a JSON value into a list of time and value points and interpolates between them. The list
 * is never empty and its times never decrease, which lets the lookup read both ends unchecked.
 */
#include "Curve.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace bb::audio {

Curve::Curve(double value) : points_{{0.0, value}} {}

Curve Curve::parse(const nlohmann::json& value, bool exponential) {
    Curve curve;
    curve.exponential_ = exponential;
    if (value.is_number()) {
        curve.points_ = {{0.0, value.get<double>()}};
        return curve;
    }
    if (!value.is_array() || value.empty())
        throw std::runtime_error("curve must be a number, [from, to] or [[t, v], ...]");
    if (value[0].is_number()) {
        if (value.size() != 2)
            throw std::runtime_error("a ramp curve has exactly two numbers");
        // Ramp times are fractions of the span given at lookup, not seconds.
        curve.points_ = {{0.0, value[0].get<double>()}, {1.0, value[1].get<double>()}};
        curve.ramp_ = true;
        return curve;
    }
    curve.points_.clear();
    for (const auto& point : value) {
        if (!point.is_array() || point.size() != 2)
            throw std::runtime_error("curve breakpoints are [seconds, value] pairs");
        const double t = point[0].get<double>();
        // Equal times are accepted and make a step; the earlier value still holds at that exact
        // instant.
        if (!curve.points_.empty() && t < curve.points_.back().first)
            throw std::runtime_error("curve breakpoints must be in time order");
        curve.points_.emplace_back(t, point[1].get<double>());
    }
    return curve;
}

// Times outside the points hold the nearest end value. A ramp with no span gives its final value.
double Curve::at(double seconds, double span) const {
    const double t = ramp_ ? (span > 0.0 ? seconds / span : 1.0) : seconds;
    if (t <= points_.front().first)
        return points_.front().second;
    if (t >= points_.back().first)
        return points_.back().second;
    // The search needs no bounds check, since t is already known to lie before the last point.
    std::size_t i = 1;
    while (points_[i].first < t)
        ++i;
    const auto& [t0, v0] = points_[i - 1];
    const auto& [t1, v1] = points_[i];
    const double f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
    // A ratio needs both values positive; otherwise the segment is linear. Halfway from 440 to 220
    // this gives about 311, not 330.
    if (exponential_ && v0 > 0.0 && v1 > 0.0)
        return v0 * std::pow(v1 / v0, f);
    return v0 + (v1 - v0) * f;
}

void Curve::scale(double factor) {
    for (auto& point : points_)
        point.second *= factor;
}

} // namespace bb::audio
