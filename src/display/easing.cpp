/*
 * Reshapes a linear progress value along a chosen curve. Each curve is written once, in its "in"
 * form, and applyEase mirrors that form to get the "out" and "in-out" variants.
 */
#include "display/easing.h"

#include "display/geometry.h"

#include <cmath>

namespace velmora {
namespace {

double quad(double t) {
    return t * t;
}

double cubic(double t) {
    return t * t * t;
}

double sine(double t) {
    return 1 - std::cos(t * PI / 2);
}

// At t = 0 this gives 2^-10, about 0.001, so the exact 0 at the start comes from the early return
// in applyEase.
double expo(double t) {
    return std::exp2(10 * (t - 1));
}

// Negative until t reaches about 0.63, so eased values can leave the 0–1 range.
double back(double t) {
    constexpr double OVERSHOOT = 1.70158;
    return t * t * ((OVERSHOOT + 1) * t - OVERSHOOT);
}

double elastic(double t) {
    constexpr double PERIOD = 0.3;
    return expo(t) * std::cos((t - 1) * 2 * PI / PERIOD);
}

double bounce(double t) {
    // Four parabolas, each a quarter as high as the one before.
    const double x = (1 - t) * 2.75;
    if (x < 1)
        return 1 - quad(x);
    if (x < 2)
        return 0.25 - quad(x - 1.5);
    if (x < 2.5)
        return 0.0625 - quad(x - 2.25);
    return 0.015625 - quad(x - 2.625);
}

} // namespace

double applyEase(Ease ease, double progress) {
    if (progress <= 0)
        return 0;
    if (progress >= 1)
        return 1;
    if (ease == Ease::Linear)
        return progress;

    // After Linear, the enumeration lists in, out and in-out for each of these.
    constexpr double (*CURVES[])(double) = {quad, cubic, sine, expo, back, elastic, bounce};
    // OutBounce is 20, so index 19 picks CURVES[6] and case 1. The enumeration and CURVES must
    // keep the same order.
    const int index = static_cast<int>(ease) - 1;
    const auto in = CURVES[index / 3];
    switch (index % 3) {
    case 0: return in(progress);
    case 1: return 1 - in(1 - progress);
    default: return progress < 0.5 ? in(2 * progress) / 2 : 1 - in(2 - 2 * progress) / 2;
    }
}

} // namespace velmora
