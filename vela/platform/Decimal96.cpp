/*
 * Turns a decimal status into a string literal, which the caller must not free.
 */
#include "vela/platform/Decimal96.h"

namespace vela {
namespace platform {

const char* decimalStatusMessage(DecimalStatus status) {
    switch (status) {
    case DecimalStatus::Ok:
        return "";
    case DecimalStatus::Overflow:
        return "Out of present range.";
    case DecimalStatus::DivisionByZero:
        return "Division by zero.";
    case DecimalStatus::NotANumber:
        return "Type mismatch.";
    }
    // Only a value outside the enumerators gets here; it reads as Overflow.
    return "Out of present range.";
}

}  // namespace platform
}  // namespace vela
