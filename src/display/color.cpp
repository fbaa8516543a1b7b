/*
 * Builds the colour matrices and chains them. Each adjustment makes a matrix for its own step,
 * appends it with `then` and stores the product back, so the order of calls matters.
 */
#include "display/color.h"

#include "display/geometry.h"

namespace velmora {
namespace {

constexpr std::array<double, 3> LUMA{0.299, 0.587, 0.114};
constexpr int COLUMNS = 5;
constexpr int OFFSET = 4;

/// Keeps `1 - amount` of each colour and replaces the rest by its luminance times `shade`.
ColorMatrix towardsLuminance(const std::array<double, 3>& shade, double amount) {
    // Starts as the identity, so the alpha row and the offsets stay untouched.
    ColorMatrix matrix;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix.values[row * COLUMNS + column] =
                (row == column ? 1 - amount : 0) + amount * shade[row] * LUMA[column];
    return matrix;
}

ColorMatrix linear(double factor, double offset) {
    ColorMatrix matrix = ColorMatrix::multiplier(factor, factor, factor);
    for (int row = 0; row < 3; ++row)
        matrix.values[row * COLUMNS + OFFSET] = offset;
    return matrix;
}

} // namespace

ColorMatrix ColorMatrix::multiplier(double red, double green, double blue, double alpha) {
    return {{red, 0, 0, 0, 0, 0, green, 0, 0, 0, 0, 0, blue, 0, 0, 0, 0, 0, alpha, 0}};
}

ColorMatrix ColorMatrix::then(const ColorMatrix& next) const {
    ColorMatrix product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            // The missing fifth row counts as 0, 0, 0, 0, 1, so the next step's offset is added in
            // the last column alone.
            double sum = column == OFFSET ? next.values[row * COLUMNS + OFFSET] : 0;
            for (int i = 0; i < 4; ++i)
                sum += next.values[row * COLUMNS + i] * values[i * COLUMNS + column];
            product.values[row * COLUMNS + column] = sum;
        }
    }
    return product;
}

ColorMatrix& ColorMatrix::adjustBrightness(double amount) {
    return *this = then(linear(1, amount * 255));
}

ColorMatrix& ColorMatrix::adjustSaturation(double amount) {
    // Negated because a positive amount here moves away from grey: 1 gives red the row 1.701,
    // -0.587, -0.114, which still sums to 1 and keeps greys as they are.
    return *this = then(towardsLuminance({1, 1, 1}, -amount));
}

ColorMatrix& ColorMatrix::tint(Color color, double amount) {
    return *this = then(towardsLuminance(
               {redOf(color) / 255.0, greenOf(color) / 255.0, blueOf(color) / 255.0}, amount));
}

} // namespace velmora
